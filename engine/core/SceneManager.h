#pragma once
// Loading and unloading scenes, synchronously or asynchronously with held activation.

#include "engine/core/Event.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class SceneContent;
class SceneSource;

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load or unload. Progress stops at 0.9 while activation is held; once
// allowed, the scene activates at the next scene-operation phase, progress becomes 1, isDone turns
// true and `completed` fires.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // False when the scene could not be loaded (the operation still completes).
    bool succeeded() const { return succeeded_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    // The scene this operation loads or unloads.
    const std::string& sceneName() const { return sceneName_; }

    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    Kind kind_ = Kind::Load;
    std::string sceneName_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0;
    bool done_ = false;
    bool succeeded_ = true;
    bool allowActivation_ = true;
    bool read_ = false;
    std::shared_ptr<const SceneContent> content_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // The scene manager of the running engine.
    static SceneManager& instance();

    // Loads and activates a scene now; null (and a log line) when it cannot be loaded.
    static Scene* loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Queues a load; null (and a log line) when no such scene file exists.
    static AsyncOperationPtr loadSceneAsync(std::string_view name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    // Queues an unload of a loaded scene; null when no loaded scene has that name.
    static AsyncOperationPtr unloadSceneAsync(std::string_view name);
    // Creates an empty loaded scene (for tests and tools); it becomes active when none is.
    static Scene& createScene(std::string_view name);

    static Scene* activeScene();
    static bool setActiveScene(Scene* scene);
    // The loaded scene of that name, or null.
    static Scene* getSceneByName(std::string_view name);
    static bool isLoaded(std::string_view name);
    // Loaded scenes in load order (the scene of kept objects included once it exists).
    static const std::vector<Scene*>& loadedScenes();
    // Moves a root object into the scene of objects kept across loads.
    static void keepAcrossLoads(GameObject& object);

    // Fired after a scene's objects are created and awakened, before their start.
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();

    // Installs where scene content comes from (the data module does at engine creation); null removes it,
    // and loads then fail with one log line.
    void setSource(std::unique_ptr<SceneSource> source);

    // The scene-operation phase of a frame.
    void update();
    // Frees the scenes unloaded during the frame, after the world has freed their objects.
    void endOfFrame();
    // The scene new objects go to when no parent says otherwise; created on demand.
    Scene& sceneForNewObjects();

private:
    // The source, or null after logging that none is installed.
    const SceneSource* source(std::string_view sceneName) const;
    // The scene's content from the source; null (and one log line) when it cannot be read.
    std::shared_ptr<const SceneContent> read(std::string_view name) const;
    Scene* activate(std::string_view name, LoadSceneMode mode, const SceneContent& content);
    void unload(Scene& scene);
    bool process(AsyncOperation& op);
    Scene* find(std::string_view name) const;

    std::unique_ptr<SceneSource> source_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> unloaded_;
    std::vector<Scene*> loaded_;
    Scene* active_ = nullptr;
    Scene* keptScene_ = nullptr;
    std::deque<AsyncOperationPtr> queue_;
    Event<Scene&, LoadSceneMode> sceneLoaded_;
    Event<Scene&> sceneUnloaded_;

    friend class World;
};

} // namespace engine
