/*
 * Boots the real menu scene and checks what its buttons, keys and videos lead to: the first-start
 * prompt, the main panel, the episodes, the story video, the settings and quitting. What a test
 * meets is decided before the boot, by whether a settings file is stored and which level it holds,
 * so storing or hooking in must come first. Buttons are mostly pressed directly by object name,
 * and results are read from the menu manager, the active scene, the game controller and the
 * settings file. Scene changes and videos take many frames, so the tests wait for a condition
 * under a frame limit.
 */
#include "game/Scripts/Menu/MenuFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/Settings.h"

#include <functional>
#include <string>

using namespace engine;
using namespace Veskal;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

// Writes the settings file in its start, as any component of the menu scene might.
class MenuSavesEarly : public Component {
    ENGINE_COMPONENT(MenuSavesEarly, Component)
    void start() override { findObjectOfType<Settings>()->SaveGData(); }
};
// Earlier than the default order, as a manager of the scene might be.
ENGINE_REGISTER(MenuSavesEarly, -100)

namespace {

// Its boot accepts either panel, because the stored file decides which of the two appears; tests
// that care check it afterwards.
class Menu : public menutest::MenuTest {
protected:
    // Boots as the program does and runs until the menu offers its prompt or its main panel.
    MenuManager& boot() {
        return bootUntil([](MenuManager& m) { return shown(m.mainMenu) || shown(m.soundPrompt); });
    }
    // Runs `f` on the menu scene's objects once they exist, before any of them has started.
    void beforeMenuStarts(std::function<void(MenuManager&)> f) {
        // Must be called before the boot, or the load has already passed. The name is tested
        // because the listener hears of other scenes too, Boot among them. The function is
        // captured by value since it runs long after this call has returned.
        SceneManager::sceneLoaded().add([f](Scene& s, LoadSceneMode) {
            if (s.name() == "Menu") f(*findObjectOfType<MenuManager>());
        });
    }
    using MenuTest::shown;
    // False both for an object that is not found and for one that is hidden, so a negative check
    // does not tell these apart.
    static bool shown(const char* name) {
        GameObject* g = find(name);
        return g && g->activeInHierarchy();
    }
    // Presses the button component itself, without pointer or selection. A failed ASSERT leaves
    // only this helper, so the calling test carries on after it.
    void click(const char* name) {
        GameObject* g = find(name);
        ASSERT_TRUE(g && g->getComponent<ui::Button>()) << name;
        g->getComponent<ui::Button>()->press();
    }
    // The level counts as entered only when the Character scene is loaded besides it. Gives false
    // when the frame limit runs out.
    bool inLevel(const std::string& level) {
        return runUntil([&] {
            Scene* s = SceneManager::activeScene();
            return s && s->name() == level && SceneManager::isLoaded("Character");
        });
    }
    std::string dataFile() { return io::join(io::persistentDataPath(), "data.json"); }
};

TEST_F(Menu, FirstStartAsksThePromptThenShowsTheMenuWithoutContinueOrEpisodes) {
    MenuManager& m = boot();
    EXPECT_TRUE(m.first);
    EXPECT_TRUE(shown(m.soundPrompt));
    EXPECT_FALSE(shown(m.mainMenu));
    EXPECT_FALSE(findObjectOfType<GameController>()->firststart) << "the intro is offered once a run";
    click("Ok");
    EXPECT_FALSE(shown(m.soundPrompt));
    EXPECT_TRUE(shown(m.mainMenu));
    // The test stored nothing itself, so the file can only come from the game.
    EXPECT_TRUE(io::exists(dataFile()));
    EXPECT_FALSE(shown(m.continueButton));
    EXPECT_FALSE(shown(m.EpisodesButton));
}

TEST_F(Menu, AReachedLevelShowsContinueAndTheEpisodesUpToIt) {
    storeLevel(3);
    MenuManager& m = boot();
    EXPECT_FALSE(m.first);
    EXPECT_FALSE(shown(m.soundPrompt));
    EXPECT_TRUE(shown(m.continueButton));
    EXPECT_TRUE(shown(m.EpisodesButton));
    click("Episodes");
    // Level 3 is the last one offered: the third episode is visible and the fourth is not.
    EXPECT_TRUE(shown("Episode3"));
    EXPECT_FALSE(shown("Episode4"));
    click("Episode2");
    // Scene numbers run one ahead here, so the second episode is the scene that starts with 3.
    EXPECT_EQ(findObjectOfType<GameController>()->currentscene, "3_Buzz");
    EXPECT_TRUE(inLevel("3_Buzz"));
}

TEST_F(Menu, AFirstStartsNewGameGoesStraightIntoTheFirstLevel) {
    MenuManager& m = boot();
    click("Ok");
    click("NewGame");
    // The same button plays the story video when a settings file existed at boot, as the next test
    // shows with level 0.
    EXPECT_FALSE(m.playingVideo);
    EXPECT_TRUE(inLevel("2_Field"));
}

TEST_F(Menu, TheStoryVideoPausesOnJumpAndIsSkippedByPauseAfterItsFirstFiveSeconds) {
    storeLevel(0);
    MenuManager& m = boot();
    click("NewGame");
    render::VideoPlayer& video = *m.videoPlayer;
    EXPECT_TRUE(m.playingVideo);
    EXPECT_TRUE(shown(m.skip));
    EXPECT_FALSE(shown(m.mainMenu));
    // Both keys fall into the locked time: neither may pause the video nor skip it.
    tap(KeyCode::Space);
    tap(KeyCode::Escape);
    EXPECT_TRUE(video.isPlaying()) << "keys are ignored in the first 5 s";
    // Despite its name, the field serves as the game time from which the keys count, not as the
    // moment the video began.
    ASSERT_TRUE(runUntil([&] { return Time::time() >= m.startedIntroVideo; }));
    tap(KeyCode::Space);
    EXPECT_FALSE(video.isPlaying());
    tap(KeyCode::Space);
    EXPECT_TRUE(video.isPlaying());
    tap(KeyCode::Escape);
    EXPECT_FALSE(m.playingVideo);
    GameController& gc = *findObjectOfType<GameController>();
    ASSERT_TRUE(gc.prepare);
    // Taken before the video is forced to its end, so that the check below can tell that the
    // wind-down went on from here.
    const int before = gc.stepcounter;
    // The skipped video reaching its end during the wind-down must not start the game again.
    video.advance(video.length());
    engine().step();
    EXPECT_GT(gc.stepcounter, before);
    EXPECT_TRUE(inLevel("2_Field"));
}

TEST_F(Menu, TheReplayOfTheStoryVideoIgnoresItsKeysWhileTheMenuIsShown) {
    storeLevel(1);
    MenuManager& m = boot();
    click("ReplayStory");
    ASSERT_TRUE(m.playingVideo);
    // Waits out the lock first; otherwise the keys would be ignored for that reason and the test
    // would prove nothing.
    ASSERT_TRUE(runUntil([&] { return Time::time() >= m.startedIntroVideo; }));
    tap(KeyCode::Escape);
    tap(KeyCode::Space);
    EXPECT_TRUE(m.playingVideo);
    EXPECT_TRUE(m.videoPlayer->isPlaying());
    // No key ends the replay, so this waits for the video to run out by itself.
    ASSERT_TRUE(runUntil([&] { return !m.playingVideo; }));
    EXPECT_TRUE(shown(m.mainMenu));
    EXPECT_EQ(m.videoPlayer->targetCameraAlpha, 0);
}

TEST_F(Menu, AnIntroVideoThatCannotPlayEndsAtOnce) {
    beforeMenuStarts([](MenuManager& m) { m.videoPlayer2->clip = "NoSuchVideo"; });
    // Loaded by hand instead of through the boot helper, which would return only once the prompt
    // is up, too late to take the starting time.
    SceneManager::loadScene("Boot");
    ASSERT_TRUE(runUntil([] { return findObjectOfType<MenuManager>() != nullptr; }));
    MenuManager& m = *findObjectOfType<MenuManager>();
    const float started = Time::time();
    ASSERT_TRUE(runUntil([&] { return shown(m.soundPrompt); }, 200));
    EXPECT_LT(Time::time() - started, 1.5f) << "the 1 s wait, then the failed play ends the intro";
}

TEST_F(Menu, FirstIsReadBeforeAnyComponentOfTheMenuCanWriteTheSettings) {
    // The added component has order -100, so its start saves the file before components of default
    // order start. If the menu looked for the file only in its own start, it would find one and
    // take the player for a returning one.
    beforeMenuStarts([](MenuManager& m) { m.gameObject().addComponent<MenuSavesEarly>(); });
    MenuManager& m = boot();
    EXPECT_TRUE(io::exists(dataFile()));
    EXPECT_TRUE(m.first);
    EXPECT_TRUE(shown(m.soundPrompt));
}

TEST_F(Menu, KeysMoveThroughTheEntriesAndSubmitOpensTheSettingsWhichSaveOnClose) {
    storeLevel(0);
    MenuManager& m = boot();
    // Gives the selection a start, so the first key press already moves on from NewGame.
    ui::EventSystem::current()->setSelected(find("NewGame"));
    tap(KeyCode::DownArrow);
    EXPECT_EQ(ui::EventSystem::current()->selected(), find("Settings")) << "the hidden episodes are skipped";
    tap(KeyCode::Return);
    EXPECT_TRUE(shown(m.settings));
    EXPECT_FALSE(shown(m.mainMenu));
    // The 1 is the volume written by the stored settings file.
    EXPECT_EQ(find("MenuCanvas/SettingsPanel/Volume")->getComponent<ui::Slider>()->value, 1);
    // With the stored file gone, its presence after closing can only come from a new save.
    io::remove(dataFile());
    tap(KeyCode::Escape);
    EXPECT_FALSE(shown(m.settings));
    EXPECT_TRUE(shown(m.mainMenu));
    EXPECT_TRUE(io::exists(dataFile()));
}

TEST_F(Menu, QuitStopsTheSoundsAndEndsTheRun) {
    storeLevel(0);
    boot();
    click("Quit");
    EXPECT_FALSE(engine().quitRequested());
    // The end comes some frames after the click, not within it, and has to arrive inside 40
    // frames.
    EXPECT_TRUE(runUntil([&] { return engine().quitRequested(); }, 40));
    EXPECT_EQ(Time::timeScale(), 0);
}

} // namespace
