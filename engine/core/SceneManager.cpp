#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Project.h"
#include "engine/data/SceneFile.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

SceneManager* g_instance = nullptr;
constexpr const char* kKeptSceneName = "KeptAcrossLoads";

std::string scenePath(std::string_view name) {
    return io::join(io::dataPath(), "scenes/" + std::string(name) + ".json");
}

// Reads and parses a scene file; null (and a log line) when it is missing or malformed.
std::shared_ptr<nlohmann::json> readSceneFile(std::string_view name) {
    std::string path = scenePath(name);
    if (!io::exists(path)) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: " + path + " is missing.");
        return nullptr;
    }
    auto doc = std::make_shared<nlohmann::json>();
    std::string error;
    if (!data::parseFile(path, *doc, error)) {
        Log::error(error);
        return nullptr;
    }
    return doc;
}

} // namespace

SceneManager::SceneManager() { g_instance = this; }

SceneManager::~SceneManager() {
    if (g_instance == this) g_instance = nullptr;
}

SceneManager& SceneManager::instance() { return *g_instance; }

Scene* SceneManager::find(std::string_view name) const {
    for (Scene* s : loaded_)
        if (s->name_ == name) return s;
    return nullptr;
}

Scene& SceneManager::sceneForNewObjects() {
    if (active_) return *active_;
    return createScene("Untitled");
}

Scene& SceneManager::createScene(std::string_view name) {
    SceneManager& m = instance();
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->buildIndex_ = data::Project::buildIndexOf(name);
    scene->loaded_ = true;
    Scene* s = scene.get();
    m.scenes_.push_back(std::move(scene));
    m.loaded_.push_back(s);
    if (!m.active_) m.active_ = s;
    return *s;
}

Scene* SceneManager::activate(std::string_view name, LoadSceneMode mode, const nlohmann::json& doc) {
    data::LoadResult built = data::buildObjects(doc, "scenes/" + std::string(name) + ".json");
    if (!built.ok) {
        Log::error(built.error);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> others = loaded_;
        for (Scene* s : others)
            if (s != keptScene_) unload(*s);
    }
    Scene& scene = createScene(name);
    if (mode == LoadSceneMode::Single) {
        active_ = &scene;
        Clock& clock = Time::clock();
        clock.levelLoadTime = clock.time;
    }
    World::current().attach(built.roots, scene);
    sceneLoaded_.invoke(scene, mode);
    return &scene;
}

void SceneManager::unload(Scene& scene) {
    World& world = World::current();
    std::vector<GameObject*> roots = scene.rootGameObjects();
    for (GameObject* r : roots) world.destroyImmediate(*r);
    scene.loaded_ = false;
    std::erase(loaded_, &scene);
    if (active_ == &scene) {
        active_ = nullptr;
        for (Scene* s : loaded_)
            if (s != keptScene_) {
                active_ = s;
                break;
            }
    }
    if (keptScene_ == &scene) keptScene_ = nullptr;
    sceneUnloaded_.invoke(scene);
    // Keep the Scene itself until the end of the frame, so pointers held in this frame stay valid.
    for (auto& owned : scenes_)
        if (owned.get() == &scene) {
            unloaded_.push_back(std::move(owned));
            break;
        }
    std::erase_if(scenes_, [](const std::unique_ptr<Scene>& p) { return !p; });
}

Scene* SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    auto doc = readSceneFile(name);
    if (!doc) return nullptr;
    return instance().activate(name, mode, *doc);
}

AsyncOperationPtr SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!io::exists(scenePath(name))) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: " + scenePath(name) + " is missing.");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Load;
    op->sceneName_ = name;
    op->mode_ = mode;
    instance().queue_.push_back(op);
    return op;
}

AsyncOperationPtr SceneManager::unloadSceneAsync(std::string_view name) {
    SceneManager& m = instance();
    if (!m.find(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Unload;
    op->sceneName_ = name;
    m.queue_.push_back(op);
    return op;
}

bool SceneManager::process(AsyncOperation& op) {
    if (op.kind_ == AsyncOperation::Kind::Unload) {
        if (Scene* s = find(op.sceneName_)) unload(*s);
        op.progress_ = 1;
        op.done_ = true;
        op.completed.invoke(op);
        return true;
    }
    if (!op.read_) {
        op.read_ = true;
        op.doc_ = readSceneFile(op.sceneName_);
        op.progress_ = 0.9f;
    }
    if (!op.allowActivation_) return false;
    if (!op.doc_ || !activate(op.sceneName_, op.mode_, *op.doc_)) op.succeeded_ = false;
    op.doc_.reset();
    op.progress_ = 1;
    op.done_ = true;
    op.completed.invoke(op);
    return true;
}

void SceneManager::update() {
    // Operations complete in request order; one whose activation is held holds those behind it.
    // Operations queued by completion handlers are taken in the same phase.
    while (!queue_.empty()) {
        AsyncOperationPtr op = queue_.front();
        if (!process(*op)) break;
        queue_.pop_front();
    }
}

void SceneManager::endOfFrame() { unloaded_.clear(); }

Scene* SceneManager::activeScene() { return instance().active_; }

bool SceneManager::setActiveScene(Scene* scene) {
    SceneManager& m = instance();
    if (!scene || !scene->loaded_ || scene == m.keptScene_) return false;
    m.active_ = scene;
    return true;
}

Scene* SceneManager::getSceneByName(std::string_view name) { return instance().find(name); }

bool SceneManager::isLoaded(std::string_view name) { return instance().find(name) != nullptr; }

const std::vector<Scene*>& SceneManager::loadedScenes() { return instance().loaded_; }

void SceneManager::keepAcrossLoads(GameObject& object) {
    SceneManager& m = instance();
    GameObject* root = &object.transform().root()->gameObject();
    if (root != &object) Log::warning("keepAcrossLoads: '" + object.name() + "' is not a root; keeping its root.");
    if (!m.keptScene_) {
        Scene* active = m.active_;
        m.keptScene_ = &createScene(kKeptSceneName);
        m.active_ = active == m.keptScene_ ? nullptr : active;
    }
    if (root->scene_ == m.keptScene_) return;
    if (Scene* s = root->scene_) s->removeRoot(*root);
    root->forEachInSubtree([&](GameObject& g) { g.scene_ = m.keptScene_; });
    m.keptScene_->addRoot(*root);
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return instance().sceneLoaded_; }
Event<Scene&>& SceneManager::sceneUnloaded() { return instance().sceneUnloaded_; }

} // namespace engine
