/*
 * Checks loading, activating and unloading scenes, at once or through queued operations, and where
 * scene content comes from. Asynchronous requests only queue work; it is carried out in a
 * scene-operation phase of a later frame, which is why the tests call frames() between a request
 * and its checks. CodeSource replaces the scene files with a scene built in code. Other tests load
 * the data fixtures, whose Recorder components write to the shared trace, cleared before each
 * test. UnloadWatcher looks at a scene after its unload but within the same frame.
 */
#include "Recorder.h"
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class Scenes : public testsupport::EngineTest {
protected:
    // The engine starts on the data fixtures, so names such as "Level" resolve to scene files
    // unless a test installs another source.
    Scenes() : EngineTest(testsupport::testPath("fixtures/data")) {}
    void SetUp() override {
        EngineTest::SetUp();
        coretest::trace().clear();
    }
};

// Scenes made in code, so the scene manager is seen apart from the scene files.
struct CodeSource final : SceneSource {
    struct Content final : SceneContent {
        // Roots are made detached and handed back through the list, so building touches no loaded
        // scene.
        bool build(std::vector<GameObject*>& roots) const override {
            roots.push_back(&GameObject::createDetached("Made"));
            return true;
        }
    };
    bool exists(std::string_view name) const override { return name == "Made"; }
    // Returns null for a name that exists() does not know.
    std::shared_ptr<const SceneContent> read(std::string_view name) const override {
        return exists(name) ? std::make_shared<Content>() : nullptr;
    }
    // 7 is simply a number the test can recognise later; -1 stands for a scene that the source
    // lacks.
    int buildIndexOf(std::string_view name) const override { return name == "Made" ? 7 : -1; }
};

TEST_F(Scenes, ContentComesFromTheInstalledSourceAndWithoutOneLoadsFailWithOneLine) {
    engine().scenes().setSource(std::make_unique<CodeSource>());
    Scene* made = SceneManager::loadScene("Made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->buildIndex(), 7);
    EXPECT_NE(find("Made"), nullptr);
    EXPECT_FALSE(SceneManager::loadSceneAsync("Level")) << "the scene files are no longer the source";
    // Queued while a source is still installed, so it is accepted here and has to fail later, when
    // it runs.
    AsyncOperationPtr queued = SceneManager::loadSceneAsync("Made", LoadSceneMode::Additive);
    ASSERT_TRUE(queued);

    engine().scenes().setSource(nullptr);
    // Taken as a baseline because the refused "Level" load above may already have logged errors.
    const int errors = log_->count(LogLevel::Error);
    EXPECT_EQ(SceneManager::loadScene("Made"), nullptr);
    EXPECT_FALSE(SceneManager::loadSceneAsync("Made"));
    frames(1);
    EXPECT_TRUE(queued->isDone());
    EXPECT_FALSE(queued->succeeded());
    // One error each for the direct load, the refused asynchronous request and the operation
    // queued earlier.
    EXPECT_EQ(log_->count(LogLevel::Error), errors + 3);
    EXPECT_EQ(log_->count("no scene source is installed"), 3);
}

TEST_F(Scenes, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    AsyncOperationPtr op = SceneManager::loadSceneAsync("Level");
    ASSERT_TRUE(op);
    // Set before any frame runs, as the operation would otherwise activate by itself.
    op->setAllowSceneActivation(false);
    std::vector<std::string> done;
    op->completed.add([&](AsyncOperation& o) { done.push_back(o.sceneName()); });
    // More frames than a load needs, to show that progress rests at 0.9 however long it is held.
    frames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(SceneManager::isLoaded("Level"));
    op->setAllowSceneActivation(true);
    EXPECT_FALSE(op->isDone()) << "activation waits for the next scene-operation phase";
    frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(SceneManager::isLoaded("Level"));
    EXPECT_THAT(done, ElementsAre("Level"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Level");
    EXPECT_EQ(SceneManager::activeScene()->buildIndex(), 0);
}

TEST_F(Scenes, ALevelThenAnAdditiveSceneCompleteInRequestOrder) {
    std::vector<std::string> events;
    // The handler notes the mode as well, so the list shows both the order of the loads and how
    // each was made.
    SceneManager::sceneLoaded().add([&](Scene& s, LoadSceneMode m) {
        events.push_back("loaded " + s.name() + (m == LoadSceneMode::Additive ? " additive" : " single"));
    });
    AsyncOperationPtr level = SceneManager::loadSceneAsync("Level");
    // Holding only the first load is enough to block the second, which is itself allowed to
    // activate.
    level->setAllowSceneActivation(false);
    AsyncOperationPtr character = SceneManager::loadSceneAsync("Character", LoadSceneMode::Additive);
    level->completed.add([&](AsyncOperation&) { events.push_back("level done"); });
    character->completed.add([&](AsyncOperation&) { events.push_back("character done"); });
    frames(3);
    EXPECT_FALSE(character->isDone()) << "a held load holds the ones behind it";
    level->setAllowSceneActivation(true);
    // A single frame finishes both operations. For each one, sceneLoaded is raised before the
    // operation's own completed event, and the first scene is fully done before the second begins.
    frames(1);
    EXPECT_THAT(events, ElementsAre("loaded Level single", "level done", "loaded Character additive",
                                    "character done"));
    ASSERT_EQ(SceneManager::loadedScenes().size(), 2u);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Level");
    // Objects are awake before the completion handler runs; start follows in the same frame.
    EXPECT_THAT(coretest::trace(),
                ::testing::IsSupersetOf({"level.awake", "character.awake", "level.start"}));
}

TEST_F(Scenes, UnloadCompletesAtTheNextPhaseAndSingleLoadsReplaceAllButKeptObjects) {
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    ASSERT_TRUE(SceneManager::loadScene("Character", LoadSceneMode::Additive));
    GameObject& kept = GameObject::create("Kept");
    // Marks the object to survive the single load of "Loading" further down, which drops "Level".
    SceneManager::keepAcrossLoads(kept);
    // Survival is checked through a Ref first, since the plain reference would dangle if the
    // object had been destroyed.
    Ref<GameObject> keptRef(&kept);

    AsyncOperationPtr unload = SceneManager::unloadSceneAsync("Character");
    bool unloaded = false;
    unload->completed.add([&](AsyncOperation&) { unloaded = true; });
    EXPECT_TRUE(SceneManager::isLoaded("Character")) << "still loaded until the operation runs";
    frames(1);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(SceneManager::isLoaded("Character"));
    // The unload takes the scene's objects with it, so their onDestroy must be in the trace by
    // now.
    EXPECT_THAT(coretest::trace(), ::testing::Contains("character.onDestroy"));

    ASSERT_TRUE(SceneManager::loadScene("Loading"));
    frames(1);
    EXPECT_FALSE(SceneManager::isLoaded("Level"));
    EXPECT_TRUE(keptRef);
    // Comparing addresses shows that the object itself was kept and not a copy of it.
    EXPECT_EQ(find("Kept"), &kept);
    EXPECT_EQ(SceneManager::activeScene()->name(), "Loading");
}

TEST_F(Scenes, MissingAndBrokenScenesFailWithoutHalfLoading) {
    EXPECT_EQ(SceneManager::loadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log_->contains("Nowhere"));
    // The count before the load is compared with the count after it, so objects built before the
    // unknown type was met must all be freed again.
    std::size_t live = Object::liveCount();
    EXPECT_EQ(SceneManager::loadScene("Broken"), nullptr);
    EXPECT_TRUE(log_->contains("NoSuchType"));
    EXPECT_EQ(Object::liveCount(), live);
    EXPECT_TRUE(SceneManager::loadedScenes().empty());
}

// Reads, in its update, the scene it was handed when that scene was unloaded earlier in the frame.
struct UnloadWatcher : Component {
    ENGINE_COMPONENT(UnloadWatcher, Component)
    Scene* unloaded = nullptr;
    std::string seenName;
    // Starts as true so that the final check for false can pass only if update has read the scene.
    bool seenLoaded = true;
    void update() override {
        if (!unloaded) return;
        // A scene made now would take the memory of one freed before it.
        SceneManager::createScene("Other");
        seenName = unloaded->name();
        seenLoaded = unloaded->isLoaded();
        // Cleared after one reading, because the pointer is good only until the end of the frame
        // in which the scene was unloaded.
        unloaded = nullptr;
    }
};
ENGINE_REGISTER(UnloadWatcher)

TEST_F(Scenes, AnAsynchronouslyUnloadedSceneStaysReadableUntilTheEndOfTheFrame) {
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    ASSERT_TRUE(SceneManager::loadScene("Character", LoadSceneMode::Additive));
    // Created in "Level", the active scene, so that the watcher outlives the unloading of
    // "Character".
    auto& watcher = GameObject::create("Watcher").addComponent<UnloadWatcher>();
    // Stores the address of the scene being unloaded; update then reads through it later in the
    // same frame.
    SceneManager::sceneUnloaded().add([&watcher](Scene& s) { watcher.unloaded = &s; }, &watcher);
    frames(1);
    ASSERT_TRUE(SceneManager::unloadSceneAsync("Character"));
    frames(1);
    EXPECT_EQ(watcher.seenName, "Character");
    EXPECT_FALSE(watcher.seenLoaded);
}

TEST_F(Scenes, TimeSinceLevelLoadRestartsOnASingleLoad) {
    frames(45);
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    // 45 frames before the load are 0.5 seconds and the 9 after it are 0.1, so a clock that had
    // not restarted would read about 0.6.
    frames(9);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.1f, 1e-4f);
}

} // namespace
