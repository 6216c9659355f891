// Keyboard and gamepad navigation of the real menu scene and of the pause overlay: which entry each
// input selects, the repeat of a held direction, and what submit and cancel press.

#include "game/Scripts/Menu/MenuFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"
#include "game/Scripts/Managers/GameManager.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace Veskal;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

namespace {

// One way of pointing down or up: a key, or a gamepad axis held at a value and let go to 0.
struct Direction {
    // Also becomes the suffix of the test names, so the labels must stay distinct once blanks and
    // hyphens have turned into underscores.
    const char* name;
    // Down is the negative side of both axes, -0.8 on the stick and -1 on the d-pad. Both releases
    // of an axis are the same event, a value of 0.
    InputEvent downPress, downRelease, upPress, upRelease;
};

InputEvent keyDown(KeyCode k) { return InputEvent::keyDown(k); }
InputEvent keyUp(KeyCode k) { return InputEvent::keyUp(k); }
InputEvent axis(int a, float v) { return InputEvent::padAxis(0, a, v); }

// Must stay above the suite instantiation that reads it, because globals of one source file are
// initialized in the order they are written.
const std::vector<Direction> directions = {
    {"arrow keys", keyDown(KeyCode::DownArrow), keyUp(KeyCode::DownArrow), keyDown(KeyCode::UpArrow),
     keyUp(KeyCode::UpArrow)},
    {"W and S", keyDown(KeyCode::S), keyUp(KeyCode::S), keyDown(KeyCode::W), keyUp(KeyCode::W)},
    {"left stick", axis(1, -0.8f), axis(1, 0), axis(1, 0.8f), axis(1, 0)},
    {"d-pad", axis(7, -1), axis(7, 0), axis(7, 1), axis(7, 0)},
};

class MenuNavigation : public menutest::MenuTest {
protected:
    // Boots as the program does with `level` reached (no first-start prompt) up to the main panel,
    // then leaves no selection, as a pointer press on nothing does (whatever the page selected).
    MenuManager& boot(int level) {
        // Written before the boot, because the menu chooses between prompt and main panel by
        // whether it finds this file.
        storeLevel(level);
        MenuManager& m = bootUntil([](MenuManager& menu) { return shown(menu.mainMenu); });
        // Gives the page time to make its own selection, so that the clearing below comes last and
        // is not overwritten.
        frames(10);
        ui::EventSystem::current()->setSelected(nullptr);
        return m;
    }
    // Boots with no settings file, up to the first-start prompt.
    MenuManager& bootFirstStart() {
        return bootUntil([](MenuManager& m) { return shown(m.soundPrompt); });
    }
    // One event a frame: the step runs before the next event is pushed, so a press and its release
    // never meet in the same frame.
    void send(const InputEvent& e) {
        InputSystem::current()->push(e);
        engine().step();
    }
    // The press is down for a single frame, far below the repeat delay, so one tap is one move.
    // Declaring this overload hides the inherited tap for key codes, hence the using-declaration
    // after it.
    void tap(const InputEvent& press, const InputEvent& release) {
        send(press);
        send(release);
    }
    using MenuTest::tap;
    // Empty when there is no event system or nothing is selected, so a lost selection shows up as
    // a failed comparison instead of a null dereference.
    static std::string selected() {
        GameObject* g = ui::EventSystem::current() ? ui::EventSystem::current()->selected() : nullptr;
        return g ? g->name() : "";
    }
};

// Runs each of its tests once per entry of the direction list, while the tests on the base fixture
// run once.
class MenuDirections : public MenuNavigation, public ::testing::WithParamInterface<Direction> {};

TEST_P(MenuDirections, TheFirstMoveStartsOnTheFirstEntryThenEachPressMovesOneEntry) {
    const Direction& d = GetParam();
    boot(3);
    tap(d.downPress, d.downRelease);
    EXPECT_EQ(selected(), "Continue") << "the first move only gives the selection a start";
    // Level 3 makes the whole column visible. Quit stands twice because the seventh press is made
    // on the last entry and must stay there instead of wrapping round to Continue.
    for (const char* next : {"NewGame", "Episodes", "Settings", "ReplayStory", "Link", "Quit", "Quit"}) {
        tap(d.downPress, d.downRelease);
        EXPECT_EQ(selected(), next);
    }
    tap(d.upPress, d.upRelease);
    EXPECT_EQ(selected(), "Link");
}

TEST_F(MenuNavigation, HiddenEntriesAreSkippedAndAStickInsideTheMenusDeadZoneDoesNotMove) {
    boot(0);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "NewGame") << "continue is hidden with no level reached";
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "Settings") << "so are the episodes";
    // The edge lies between the two stick values: 0.45 of the full deflection leaves the selection
    // alone and 0.55 below moves it by one. The d-pad axis gets the same check with 0.3 upwards,
    // which would otherwise go back to NewGame.
    tap(axis(1, -0.45f), axis(1, 0));
    tap(axis(7, 0.3f), axis(7, 0));
    EXPECT_EQ(selected(), "Settings");
    tap(axis(1, -0.55f), axis(1, 0));
    EXPECT_EQ(selected(), "ReplayStory");
}

TEST_P(MenuDirections, AHeldDirectionRepeatsAfterHalfASecondThenTenTimesASecond) {
    const Direction& d = GetParam();
    boot(3);
    tap(d.downPress, d.downRelease);
    ASSERT_EQ(selected(), "Continue");
    // Pushed without a release, so the direction counts as held through the loop below. Since
    // Continue is already selected, this press moves to NewGame itself.
    InputSystem::current()->push(d.downPress);
    std::vector<double> moves; // unscaled time of each change of the selection
    std::string last = selected();
    // With the expected timing Quit is reached about 0.9 s after the first move: 0.5 s to
    // Episodes, then four repeats of 0.1 s. The frame limit ends the loop when the repeat is
    // broken.
    for (int i = 0; i < 200 && last != "Quit"; ++i) {
        engine().step();
        if (selected() != last) {
            moves.push_back(Time::unscaledTime());
            last = selected();
        }
    }
    // Fatal, because the checks below index into the list and would read past its end if moves
    // were missing.
    ASSERT_EQ(moves.size(), 6u) << "NewGame to Quit";
    // A repeat can only show on a frame, so each gap may be off by up to one frame length.
    const double frame = Time::headlessFrameStep();
    EXPECT_NEAR(moves[1] - moves[0], 0.5, frame) << "the repeat delay";
    for (std::size_t i = 2; i < moves.size(); ++i) EXPECT_NEAR(moves[i] - moves[i - 1], 0.1, frame);
    // Ends the hold first; the press upwards must then act in its own frame and not wait for the
    // interval of the old direction.
    send(d.downRelease);
    tap(d.upPress, d.upRelease);
    EXPECT_EQ(selected(), "Link") << "a new press moves at once";
}

INSTANTIATE_TEST_SUITE_P(Inputs, MenuDirections, ::testing::ValuesIn(directions),
                         [](const ::testing::TestParamInfo<Direction>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "W and S" becomes W_and_S and "d-pad" becomes
                             // d_pad.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ' || c == '-') c = '_';
                             return name;
                         });

TEST_F(MenuNavigation, SubmitPressesTheSelectedEntryAndCancelClosesTheSettings) {
    struct Buttons {
        const char* name;
        KeyCode submit, cancel;
    };
    // Both rounds share this one boot, so each round has to end on the main panel for the next to
    // work.
    MenuManager& m = boot(3);
    // The second round starts as the first: the closed settings leave no selection on screen.
    for (const Buttons& b : {Buttons{"keyboard", KeyCode::Return, KeyCode::Escape},
                             Buttons{"gamepad", KeyCode::JoystickButton0, KeyCode{331}}}) {
        SCOPED_TRACE(b.name);
        // From no selection the three presses give Continue, NewGame and Episodes.
        tap(KeyCode::DownArrow);
        tap(KeyCode::DownArrow);
        tap(KeyCode::DownArrow);
        ASSERT_EQ(selected(), "Episodes");
        tap(b.submit);
        EXPECT_TRUE(shown(m.EpisodesMenu));
        EXPECT_EQ(selected(), "Episode1") << "the list selects its first entry when shown";
        tap(KeyCode::DownArrow);
        EXPECT_EQ(selected(), "Episode2");
        tap(KeyCode::UpArrow);
        EXPECT_EQ(selected(), "Episode1");
        // Leaving the list sideways lands on the top of the main column, not on the Episodes entry
        // that opened it.
        tap(KeyCode::LeftArrow);
        EXPECT_EQ(selected(), "Continue");
        // Counted from Continue: NewGame, Episodes, Settings.
        tap(KeyCode::DownArrow);
        tap(KeyCode::DownArrow);
        tap(KeyCode::DownArrow);
        ASSERT_EQ(selected(), "Settings");
        tap(b.submit);
        EXPECT_TRUE(shown(m.settings));
        EXPECT_FALSE(shown(m.mainMenu));
        EXPECT_EQ(selected(), "Volume") << "the settings select their volume";
        tap(KeyCode::DownArrow);
        EXPECT_EQ(selected(), "Voice");
        tap(b.cancel);
        EXPECT_FALSE(shown(m.settings));
        EXPECT_TRUE(shown(m.mainMenu));
    }
}

TEST_F(MenuNavigation, ThePauseOverlayIsLeftForTheMenuByKeys) {
    MenuManager& m = bootFirstStart();
    // Waited for rather than checked at once, since the prompt may be visible some frames before
    // it selects anything.
    EXPECT_TRUE(runUntil([] { return selected() == "Volume"; })) << "the prompt selects its volume";
    for (int i = 0; i < 5; ++i) tap(KeyCode::DownArrow);
    // Fatal, because Return presses whatever is selected and the rest of the test depends on the
    // prompt being closed.
    ASSERT_EQ(selected(), "Ok");
    tap(KeyCode::Return);
    ASSERT_TRUE(shown(m.mainMenu));
    // Up: the first entry whether the page has selected it already or not.
    tap(KeyCode::UpArrow);
    ASSERT_EQ(selected(), "NewGame");
    tap(KeyCode::Return);
    EXPECT_FALSE(m.playingVideo);
    // Waits for the manager as well as the scene name, because it is dereferenced right after the
    // loop.
    ASSERT_TRUE(runUntil([] {
        Scene* s = SceneManager::activeScene();
        return s && s->name() == "2_Field" && findObjectOfType<GameManager>();
    }));
    tap(KeyCode::Escape);
    GameManager& gm = *findObjectOfType<GameManager>();
    ASSERT_TRUE(gm.isMenuOn);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "Continue");
    tap(KeyCode::DownArrow);
    EXPECT_EQ(selected(), "Exit");
    tap(KeyCode::Return);
    // Looks the menu manager up anew in each frame. The reference taken at the start belongs to
    // the menu that was left for the level, so it is not used again.
    EXPECT_TRUE(runUntil([] {
        MenuManager* menu = findObjectOfType<MenuManager>();
        return menu && shown(menu->mainMenu);
    }));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Menu");
    EXPECT_EQ(Time::timeScale(), 1) << "the pause's frozen time is not carried into the menu";
}

} // namespace
