/*
 * Tests keyboard, mouse, touch and gamepad input from raw event to the values game code reads.
 * Events are pushed into the input system's queue and take effect when a frame is run, so a test
 * pushes, calls frames() and then asks Input for states, edges and axes. Recordings turn such
 * events into lines of text tagged with a frame number and back again. A fake platform takes the
 * place of a window and supplies SDL events when the input system polls it.
 */
#include "support/EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <tuple>

using namespace engine;
using namespace engine::input;

namespace {

TEST(KeyCodes, CodesAndNamesMatchBothWays) {
    // Samples the ends of the ranges and some codes between. Pad codes follow a rule: button b for
    // whichever pad is 330 + b, and for pad p, counted from 0, it is 350 + 20 * p + b, so the last
    // entry is 350 + 140 + 19 = 509.
    const std::vector<std::pair<int, const char*>> table = {
        {8, "Backspace"},
        {9, "Tab"},
        {13, "Return"},
        {27, "Escape"},
        {32, "Space"},
        {37, "Percent"},
        {48, "Alpha0"},
        {57, "Alpha9"},
        {91, "LeftBracket"},
        {97, "A"},
        {122, "Z"},
        {127, "Delete"},
        {256, "Keypad0"},
        {266, "KeypadPeriod"},
        {271, "KeypadEnter"},
        {272, "KeypadEquals"},
        {273, "UpArrow"},
        {274, "DownArrow"},
        {275, "RightArrow"},
        {276, "LeftArrow"},
        {277, "Insert"},
        {281, "PageDown"},
        {282, "F1"},
        {296, "F15"},
        {300, "Numlock"},
        {303, "RightShift"},
        {304, "LeftShift"},
        {308, "LeftAlt"},
        {323, "Mouse0"},
        {329, "Mouse6"},
        {330, "JoystickButton0"},
        {335, "JoystickButton5"},
        {337, "JoystickButton7"},
        {349, "JoystickButton19"},
        {350, "Joystick1Button0"},
        {373, "Joystick2Button3"},
        {509, "Joystick8Button19"},
    };
    for (const auto& [code, name] : table) {
        EXPECT_EQ(keyName(static_cast<KeyCode>(code)), name) << code;
        ASSERT_TRUE(keyFromName(name)) << name;
        EXPECT_EQ(static_cast<int>(*keyFromName(name)), code) << name;
    }
    EXPECT_EQ(static_cast<int>(*keyFromName("joystickbutton5")), 335) << "names ignore letter case";
    EXPECT_EQ(static_cast<int>(*parseKey("296")), 296);
    EXPECT_FALSE(keyFromName("NoSuchKey"));
    EXPECT_FALSE(parseKey("200")) << "a code outside the table";
    EXPECT_EQ(keyName(static_cast<KeyCode>(200)), "");
    // Pad -1 stands for any pad: 330 + 7 = 337. Pad 1 is the one named Joystick2: 350 + 20 + 3 =
    // 373.
    EXPECT_EQ(gamepadButtonKey(-1, 7), KeyCode{337});
    EXPECT_EQ(gamepadButtonKey(1, 3), KeyCode{373});
}

class InputFrames : public testsupport::EngineTest {
protected:
    InputSystem& in() { return *InputSystem::current(); }
};

TEST_F(InputFrames, WentDownAndUpLastOneFrameHeldLastsUntilRelease) {
    in().push(InputEvent::keyDown(KeyCode::A));
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::getKey(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::getKey(KeyCode::A));
    in().push(InputEvent::keyDown(KeyCode::A)); // a repeat while held is no new press
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::A));
    in().push(InputEvent::keyUp(KeyCode::A));
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::getKey(KeyCode::A));
    frames(1);
    EXPECT_FALSE(Input::getKeyUp(KeyCode::A));

    // A tap inside one frame shows both edges in that frame.
    in().push(InputEvent::mouseDown(0));
    in().push(InputEvent::mouseUp(0));
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // The button is up again by the end of the frame, so it does not count as held although both
    // edges are reported.
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Mouse0));

    // A gamepad button is both its pad's code and the any-pad code.
    in().push(InputEvent::padButton(1, 7, true));
    frames(1);
    // 337 is button 7 on any pad. Pad 1 also sets its own code, 350 + 20 + 7 = 377, while pad 0's
    // 357 stays up.
    EXPECT_TRUE(Input::getKeyDown(KeyCode{337}));
    EXPECT_TRUE(Input::getKey(gamepadButtonKey(1, 7)));
    EXPECT_FALSE(Input::getKey(gamepadButtonKey(0, 7)));
    EXPECT_TRUE(Input::gamepadConnected(1));
}

TEST_F(InputFrames, TypedTextIsThisFramesOnly) {
    in().push(InputEvent::typed("h"));
    // Two bytes that form one character in UTF-8; pieces typed in one frame are joined in the
    // order they were pushed.
    in().push(InputEvent::typed("\xC3\xA9"));
    frames(1);
    EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
    frames(1);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputFrames, ButtonAxisSmoothsWhileRawJumps) {
    const float dt = static_cast<float>(Time::headlessFrameStep());
    in().push(InputEvent::keyDown(KeyCode::RightArrow));
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1);
    // The smoothed value moves by 3 per second towards the raw one. With a step of 1/60 second,
    // for instance, that is 0.05 a frame, so 1 is reached after 20 frames and the 30 below leave
    // room.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 3 * dt, 1e-5);
    frames(30);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1);
    in().push(InputEvent::keyUp(KeyCode::RightArrow));
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1 - 3 * dt, 1e-5) << "falls back at the gravity";
    // Snap: the opposite direction starts from 0 at once.
    in().push(InputEvent::keyDown(KeyCode::A));
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1);
    // Without the snap the value would go on down from 1 - 3 * dt to 1 - 6 * dt in place of
    // jumping below 0.
    EXPECT_NEAR(Input::getAxis("Horizontal"), -3 * dt, 1e-5);
    EXPECT_TRUE(Input::getButton("Horizontal"));
}

TEST_F(InputFrames, GamepadAxesHaveADeadZoneAndNamedButtonsTheirKeys) {
    in().push(InputEvent::padAxis(0, 0, 0.1f));
    frames(1);
    EXPECT_EQ(Input::getAxis("GPHorizontal"), 0);
    EXPECT_EQ(Input::getAxisRaw("GPHorizontal"), 0);
    in().push(InputEvent::padAxis(0, 0, -0.6f));
    frames(1);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("GPHorizontal"), -0.6f);
    // Travel beyond the dead zone of 0.19 is stretched to the full range: (0.6 - 0.19) / 0.81 is
    // about 0.506, with the sign kept. The raw value is passed on unstretched, yet it too is 0
    // inside the zone.
    EXPECT_NEAR(Input::getAxis("GPHorizontal"), -(0.6f - 0.19f) / (1 - 0.19f), 1e-5);

    in().push(InputEvent::padButton(0, 1, true));
    in().push(InputEvent::keyDown(KeyCode::Return));
    frames(1);
    EXPECT_TRUE(Input::getButtonDown("Cancel"));
    EXPECT_TRUE(Input::getButtonDown("Submit"));
    frames(1);
    EXPECT_FALSE(Input::getButtonDown("Cancel"));
    EXPECT_TRUE(Input::getButton("Cancel"));

    EXPECT_EQ(Input::getAxis("NoSuchAxis"), 0);
    EXPECT_EQ(Input::getAxis("NoSuchAxis"), 0);
    EXPECT_EQ(log_->count("no input axis or button is named 'NoSuchAxis'"), 1);
}

TEST_F(InputFrames, ProjectAxesIncludeTheMenuSet) {
    for (const char* name :
         {"Horizontal", "Vertical", "MenuHorizontal", "MenuVertical", "GPHorizontal", "Submit", "Cancel"})
        EXPECT_TRUE(in().hasAxis(name)) << name;
    EXPECT_EQ(log_->count(LogLevel::Warning), 0);
}

TEST(AxesFile, BadEntriesAreSkippedOrKeepDefaults) {
    Log::setEcho(false);
    Log::Capture log;
    // Five entries, each with one fault. The nameless one and the one of type eyes are dropped;
    // Fire, Jump and Turn stay, with the faulty value left at its default, so axes[1] is Jump and
    // axes[2] is Turn.
    auto axes = parseAxes(nlohmann::json::parse(R"({"axes":[
        {"name":"Fire","positiveButton":"Mouse0","sensitivity":"fast"},
        {"positiveButton":"A"},
        {"name":"Jump","positiveButton":"NoSuchKey","type":"button"},
        {"name":"Look","type":"eyes"},
        {"name":"Turn","positiveButton":"B","gravity":1e300}]})"));
    ASSERT_EQ(axes.size(), 3u);
    EXPECT_EQ(axes[0].positiveButton, KeyCode::Mouse0);
    EXPECT_EQ(axes[0].sensitivity, 1) << "a bad number keeps the default";
    EXPECT_EQ(axes[1].positiveButton, KeyCode::None);
    EXPECT_EQ(axes[2].gravity, 0) << "a number beyond the float range keeps the default";
    EXPECT_EQ(log.count(LogLevel::Warning), 5);
    EXPECT_TRUE(log.contains("positiveButton \"NoSuchKey\" is not a key"));
    EXPECT_FALSE(parseAxes(nlohmann::json::object()).empty()) << "no list: the built-in set";
}

TEST_F(InputFrames, ReplayDrivesKeysAndTouchesOnExactFrames) {
    std::string error;
    // The first number on a line is the frame, counted from the start of the replay. Keys may be
    // given by name or by code, so 'key up 32' releases Space.
    ASSERT_TRUE(in().startReplayText("# a tap and a swipe\n"
                                     "3 key down Space\n"
                                     "4 touch began 7 100 200\n"
                                     "5 key up 32\n"
                                     "5 touch moved 7 130 200\n"
                                     "6 touch ended 7 140 210\n"
                                     "6 text \"a \\\"b\\\"\"\n",
                                     "tap.rec", error))
        << error;
    std::vector<std::tuple<bool, bool, int, int>> seen; // down, up, touches, phase
    std::vector<std::string> texts;
    for (int f = 1; f <= 7; ++f) {
        frames(1);
        // -1 marks a frame without touches, because getTouch(0) is asked only when there is one.
        const int phase = Input::touchCount() ? static_cast<int>(Input::getTouch(0).phase) : -1;
        seen.emplace_back(Input::getKeyDown(KeyCode::Space), Input::getKeyUp(KeyCode::Space),
                          Input::touchCount(), phase);
        texts.push_back(Input::inputString());
        if (f == 5) {
            // The touch went from x 100 in frame 4 to 130 in frame 5, so the delta is 30.
            EXPECT_EQ(Input::getTouch(0).deltaPosition, Vector2(30, 0));
            EXPECT_EQ(Input::getTouch(0).fingerId, 7);
        }
    }
    using TP = TouchPhase;
    const std::vector<std::tuple<bool, bool, int, int>> expected = {
        {false, false, 0, -1},
        {false, false, 0, -1},
        {true, false, 0, -1},
        {false, false, 1, static_cast<int>(TP::Began)},
        {false, true, 1, static_cast<int>(TP::Moved)},
        {false, false, 1, static_cast<int>(TP::Ended)},
        {false, false, 0, -1}};
    EXPECT_EQ(seen, expected);
    // Index 5 is frame 6, and the backslashes before the inner quotes are gone.
    EXPECT_EQ(texts[5], "a \"b\"");
    EXPECT_FALSE(in().replaying());
}

TEST_F(InputFrames, ABadReplayIsRefusedNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1 key down A\n2 key sideways A\n", "line 2: key events are 'down' or 'up'"},
        {"1 key down NoKey\n", "line 1: unknown key 'NoKey'"},
        {"5 key down A\n\n3 key up A\n", "line 3: frame 3 comes after frame 5"},
        {"x key down A\n", "line 1: the frame must be a whole number"},
        {"1 touch began 1 10\n", "line 1: y must be a number"},
        {"1 mouse down 0 extra\n", "line 1: unexpected 'extra'"},
        {"1 text unquoted\n", "line 1: text needs a quoted string"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(in().startReplayText(text, "bad.rec", error)) << text;
        EXPECT_NE(error.find("bad.rec: " + message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(startReplay(userDir_.path() + "/missing.rec", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    EXPECT_FALSE(in().replaying());
}

TEST_F(InputFrames, ARecordingReplaysTheSameFrames) {
    const std::string path = io::join(userDir_.path(), "run.rec");
    std::string error;
    ASSERT_TRUE(startRecording(path, error));
    // An idle frame first, so that the events that follow belong to frame 2 and not to frame 1.
    frames(1);
    in().push(InputEvent::keyDown(KeyCode::F1));
    in().push(InputEvent::mouseMove({10.5f, 20}));
    frames(1);
    in().push(InputEvent::typed("x\n"));
    in().push(InputEvent::padAxis(2, 3, -0.25f));
    in().push(InputEvent::touch(4, TouchPhase::Began, {1, 2}));
    // The events fall in the first of these two frames, frame 3; the idle frame 4 leaves no line
    // in the file.
    frames(2);
    ASSERT_TRUE(in().stopRecording());
    const auto text = io::readText(path);
    ASSERT_TRUE(text);
    // The typed line break is written as an escape, which keeps the event on one line.
    EXPECT_EQ(*text, "2 key down F1\n2 mouse move 10.5 20.0\n3 text \"x\\u000a\"\n3 pad axis 2 3 -0.25\n3 "
                     "touch began 4 1.0 2.0\n");
    std::vector<RecordedEvent> parsed;
    ASSERT_TRUE(parseRecording(*text, parsed, error)) << error;
    EXPECT_EQ(formatRecording(parsed), *text);
}

TEST_F(InputFrames, TheQuitEventQuitsTheApplication) {
    in().push(InputEvent::quit());
    frames(1);
    EXPECT_TRUE(engine().quitRequested());
}

// A window's side of input as a test drives it: the events it holds go out at the next poll.
class FakePlatform : public PlatformInput {
public:
    // Reads B before passing its own events on: if the queue had been applied first, B would
    // already be held. The list is emptied so that an event goes out once and not at each poll.
    void pollEvents(InputSystem& input) override {
        ++polls;
        heldDuringPoll = Input::getKey(KeyCode::B);
        for (const SDL_Event& e : pending) input.platformEvent(e);
        pending.clear();
    }
    void showCursor(bool v) override { visible = v; }
    void lockCursor(bool l) override { locked = l; }

    std::vector<SDL_Event> pending;
    int polls = 0;
    bool heldDuringPoll = false;
    bool visible = true;
    bool locked = false;
};

SDL_Event sdlKey(bool down, SDL_Keycode key) {
    // Zeroed first, since only some of the members are filled in below.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

TEST_F(InputFrames, APlatformFeedsEachInputStepBeforeTheQueueAndKeepsTheCursor) {
    FakePlatform platform;
    // The input system is given a plain pointer to this local object, so it has to be cleared
    // before the test ends; the last line does that.
    in().setPlatform(&platform);
    platform.pending = {sdlKey(true, SDLK_a)};
    in().push(InputEvent::keyDown(KeyCode::B));
    frames(1);
    EXPECT_EQ(platform.polls, 1);
    EXPECT_TRUE(Input::getKeyDown(KeyCode::A));
    EXPECT_FALSE(platform.heldDuringPoll) << "the platform's events come before the queued ones";
    platform.pending = {sdlKey(false, SDLK_a)};
    frames(1);
    EXPECT_EQ(platform.polls, 2);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::A));

    in().setCursorVisible(false);
    in().setCursorLock(CursorLock::Locked);
    // No frame is run in between: cursor changes go to the platform at once.
    EXPECT_FALSE(platform.visible);
    EXPECT_TRUE(platform.locked);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    platform.pending = {quit};
    frames(1);
    EXPECT_TRUE(engine().quitRequested());
    in().setPlatform(nullptr);
}

} // namespace
