/*
 * Creates, loads and unloads scenes through one instance that the static calls reach. An immediate
 * load reads content from the source and hands it to activate; queued operations run from update
 * through process and end in the same activate or unload. scenes_ owns the scenes that loaded_
 * lists in load order, and an unloaded one moves to unloaded_ until endOfFrame. A manager must
 * exist before a static call is made, because instance dereferences the pointer unchecked.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

SceneManager* g_instance = nullptr;
constexpr const char* kKeptSceneName = "KeptAcrossLoads";

} // namespace

SceneManager::SceneManager() { g_instance = this; }

SceneManager::~SceneManager() {
    // Clears the pointer only while it still names this manager, so destroying an older one leaves
    // a newer one reachable.
    if (g_instance == this) g_instance = nullptr;
}

SceneManager& SceneManager::instance() { return *g_instance; }

void SceneManager::setSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }

const SceneSource* SceneManager::source(std::string_view sceneName) const {
    if (!source_)
        Log::error("[SceneManager] scene '" + std::string(sceneName) +
                   "' cannot be loaded: no scene source is installed.");
    return source_.get();
}

std::shared_ptr<const SceneContent> SceneManager::read(std::string_view name) const {
    const SceneSource* s = source(name);
    return s ? s->read(name) : nullptr;
}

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
    scene->buildIndex_ = m.source_ ? m.source_->buildIndexOf(name) : -1;
    scene->loaded_ = true;
    Scene* s = scene.get();
    m.scenes_.push_back(std::move(scene));
    m.loaded_.push_back(s);
    if (!m.active_) m.active_ = s;
    return *s;
}

Scene* SceneManager::activate(std::string_view name, LoadSceneMode mode, const SceneContent& content) {
    std::vector<GameObject*> roots;
    // Building comes before any unloading, so bad content leaves the loaded scenes as they were.
    if (!content.build(roots)) return nullptr;
    if (mode == LoadSceneMode::Single) {
        // Iterates over a copy because unload erases from loaded_.
        std::vector<Scene*> others = loaded_;
        for (Scene* s : others)
            if (s != keptScene_) unload(*s);
    }
    Scene& scene = createScene(name);
    if (mode == LoadSceneMode::Single) {
        active_ = &scene;
        Clock& clock = Time::clock();
        // Set before attach, so code that runs during it already measures timeSinceLevelLoad from
        // this load.
        clock.levelLoadTime = clock.time;
    }
    World::current().attach(roots, scene);
    sceneLoaded_.invoke(scene, mode);
    return &scene;
}

void SceneManager::unload(Scene& scene) {
    World& world = World::current();
    // A copy, since the returned reference is to the live root list, which changes when a root is
    // removed.
    std::vector<GameObject*> roots = scene.rootGameObjects();
    for (GameObject* r : roots) world.destroyImmediate(*r);
    scene.loaded_ = false;
    std::erase(loaded_, &scene);
    if (active_ == &scene) {
        active_ = nullptr;
        // The first loaded scene other than the kept one takes over: with A, kept, B loaded,
        // unloading the active A activates B. With none left, active_ stays null and
        // sceneForNewObjects creates a scene on demand.
        for (Scene* s : loaded_)
            if (s != keptScene_) {
                active_ = s;
                break;
            }
    }
    if (keptScene_ == &scene) keptScene_ = nullptr;
    // Handlers still get a live Scene, but it has already left loaded_ and its loaded flag is
    // false.
    sceneUnloaded_.invoke(scene);
    // Keep the Scene itself until the end of the frame, so pointers held in this frame stay valid.
    for (auto& owned : scenes_)
        if (owned.get() == &scene) {
            unloaded_.push_back(std::move(owned));
            break;
        }
    // Drops the null entry that the move left behind.
    std::erase_if(scenes_, [](const std::unique_ptr<Scene>& p) { return !p; });
}

Scene* SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    SceneManager& m = instance();
    const auto content = m.read(name);
    if (!content) return nullptr;
    return m.activate(name, mode, *content);
}

AsyncOperationPtr SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
    SceneManager& m = instance();
    const SceneSource* source = m.source(name);
    // Only existence is checked here; the content is read when update reaches the operation.
    if (!source || !source->exists(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Load;
    op->sceneName_ = name;
    op->mode_ = mode;
    m.queue_.push_back(op);
    return op;
}

AsyncOperationPtr SceneManager::unloadSceneAsync(std::string_view name) {
    SceneManager& m = instance();
    // The operation keeps the name, not the pointer, and looks it up again when processed. If the
    // scene has gone by then, the operation still completes as succeeded.
    if (!m.find(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->kind_ = AsyncOperation::Kind::Unload;
    op->sceneName_ = name;
    m.queue_.push_back(op);
    return op;
}

// Returns true once the operation is complete, and false while a load waits for permission to
// activate.
bool SceneManager::process(AsyncOperation& op) {
    if (op.kind_ == AsyncOperation::Kind::Unload) {
        if (Scene* s = find(op.sceneName_)) unload(*s);
        op.progress_ = 1;
        op.done_ = true;
        op.completed.invoke(op);
        return true;
    }
    if (!op.read_) {
        // Marks the attempt, not its success: a held load comes through here every update but
        // reads once, and a failed read is not retried. A failure shows in succeeded_ only after
        // activation is allowed.
        op.read_ = true;
        op.content_ = read(op.sceneName_);
        op.progress_ = 0.9f;
    }
    if (!op.allowActivation_) return false;
    if (!op.content_ || !activate(op.sceneName_, op.mode_, *op.content_)) op.succeeded_ = false;
    op.content_.reset();
    op.progress_ = 1;
    op.done_ = true;
    op.completed.invoke(op);
    return true;
}

void SceneManager::update() {
    // Operations complete in request order; one whose activation is held holds those behind it.
    // Operations queued by completion handlers are taken in the same phase.
    while (!queue_.empty()) {
        // Handlers run while the operation is still at the front, and what they queue goes behind
        // it, so the pop removes the right one. With a held load A before B, A is read and the
        // loop breaks; B is not even read until A completes.
        AsyncOperationPtr op = queue_.front();
        if (!process(*op)) break;
        queue_.pop_front();
    }
}

void SceneManager::endOfFrame() { unloaded_.clear(); }

Scene* SceneManager::activeScene() { return instance().active_; }

bool SceneManager::setActiveScene(Scene* scene) {
    SceneManager& m = instance();
    // The loaded flag matters because a scene unloaded this frame still exists as an object. The
    // kept scene is refused so that new objects do not land in it by default.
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
    if (root != &object)
        Log::warning("keepAcrossLoads: '" + object.name() + "' is not a root; keeping its root.");
    if (!m.keptScene_) {
        // createScene activates the new scene when none is active, so the earlier value, null
        // included, is put back afterwards.
        Scene* active = m.active_;
        m.keptScene_ = &createScene(kKeptSceneName);
        m.active_ = active == m.keptScene_ ? nullptr : active;
    }
    // Returning here keeps a root from being added to the kept scene twice.
    if (root->scene_ == m.keptScene_) return;
    // Must precede addRoot, which overwrites the slot number that removeRoot relies on.
    if (Scene* s = root->scene_) s->removeRoot(*root);
    root->forEachInSubtree([&](GameObject& g) { g.scene_ = m.keptScene_; });
    m.keptScene_->addRoot(*root);
}

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return instance().sceneLoaded_; }
Event<Scene&>& SceneManager::sceneUnloaded() { return instance().sceneUnloaded_; }

} // namespace engine
