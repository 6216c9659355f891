// The touch controls on a canvas of a test scene, driven by scripted mouse and touch events through
// the UI's event system: the stick's walk and run thresholds, its drag, its start zone and its pause
// freeze; the lamp button's toggle and single jump; the one-frame taps; and what each control lets go
// when it is hidden while held, as the pause hides them.

#include "support/BoyRig.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/Porting/Scripts/Input/InteractButton.h"
#include "game/Porting/Scripts/Input/JumpButton.h"
#include "game/Porting/Scripts/Input/LampButton.h"
#include "game/Porting/Scripts/Input/SkipButtonPressed.h"
#include "game/Porting/Scripts/Input/ThrowButton.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::TouchPhase;
using Porting::VirtualJoystick;
using Veskal::Direction;
using Veskal::GameManager;
using Veskal::InputManager;

// Runs a test's step in the update phase, after the UI events of the frame, as the game's readers do.
class FrameProbe : public Component {
    ENGINE_COMPONENT(FrameProbe, Component)

    std::function<void()> step;
    void update() override {
        // The probe sits in every test's scene, and calling an empty std::function would throw.
        if (step) step();
    }
};
ENGINE_REGISTER(FrameProbe)

namespace {

// One frame is 1/32 s, which a float holds exactly: 0.125 s is 4 frames and 0.5 s is 16.
constexpr int Fps = 32;
// The screen is 1280 x 720 and the canvas scale 1: canvas units are pixels from the screen's centre.
constexpr Vector2 Centre{640, 360};
// How long the lamp must be held before its jump, 16 frames; SetUp gives it to the button, and the
// tests measure their waits by it.
constexpr float LampDelay = 0.5f;

// The finger as the mouse (button 0) or as the first touch.
struct Finger {
    const char* what;
    // Positions are screen pixels, not canvas units. Both kinds of finger take the same calls, so
    // one loop can run a test for each.
    std::function<void(Vector2)> down, move, up;
};

// Needs a running engine. The tests run at least one frame after a push before they look at its
// effect.
void push(InputEvent e) { InputSystem::current()->push(std::move(e)); }

// A mouse press carries just the button, so the pointer has to be moved to the place first; a
// touch carries its own position. The mouse's release ignores the point it is given and happens
// wherever the pointer last was.
const Finger fingers[] = {
    {"mouse", [](Vector2 p) { push(InputEvent::mouseMove(p)), push(InputEvent::mouseDown(0)); },
     [](Vector2 p) { push(InputEvent::mouseMove(p)); }, [](Vector2) { push(InputEvent::mouseUp(0)); }},
    {"touch", [](Vector2 p) { push(InputEvent::touch(0, TouchPhase::Began, p)); },
     [](Vector2 p) { push(InputEvent::touch(0, TouchPhase::Moved, p)); },
     [](Vector2 p) { push(InputEvent::touch(0, TouchPhase::Ended, p)); }},
};
const Finger& mouse = fingers[0];

// Builds the canvas, the stick, the buttons and the managers in code and links them by hand. The
// pointers refer to objects of the current scene, so they hold from SetUp until the engine is shut
// down.
class TouchControls : public testsupport::EngineTest {
protected:
    TouchControls() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        // The engine has to run before a frame rate can be set or a scene created.
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("Touch");
        GameObject& es = GameObject::create("EventSystem");
        es.addComponent<EventSystem>();
        es.addComponent<StandaloneInputModule>();

        boy = &testsupport::stillBoy(GameObject::create("Player"));
        manager = &GameObject::create("GameManager").addComponent<GameManager>();
        input = &GameObject::create("InputManager").addComponent<InputManager>();
        probe = &GameObject::create("Probe").addComponent<FrameProbe>();

        GameObject& c = GameObject::create("Canvas");
        canvas = &rectTransformOf(c);
        c.addComponent<Canvas>();
        c.addComponent<GraphicRaycaster>();
        // Half of these 200 units is the stick's radius of 100, by which a drag is divided: 40
        // units give an input of 0.4.
        background = &rect("Background", canvas, {200, 200});
        handle = &rect("Handle", background, {80, 80});
        stick = &GameObject::create("Joystick").addComponent<VirtualJoystick>();
        stick->joystickBackground = background;
        stick->joystickHandle = handle;
        stick->canvasRect = canvas;
        stick->manager = manager;
        stick->inputManager = input;
        // The link goes both ways: the input manager reads the stick's value, and the stick holds
        // the input manager.
        input->joystick = stick;

        jump = &button<Porting::JumpButton>("Jump", {500, -250});
        interact = &button<Porting::InteractButton>("Interact", {500, -100});
        throwing = &button<Porting::ThrowButton>("Throw", {500, 50});
        throwing->img = throwing->getComponent<Image>();
        throwing->normalImg = {"throw"};
        throwing->gameImg = {"throw_game"};
        // With its normal picture and an empty hand the throw button hides its image, so it starts
        // on the other picture to be there for the taps.
        throwing->img->sprite = throwing->gameImg;
        skip = &button<Porting::SkipButtonPressed>("Skip", {500, 200});
        lamp = &button<Porting::LampButton>("Lamp", {350, -250});
        lamp->delay = LampDelay;
        lamp->img = lamp->getComponent<Image>();
        lamp->anim = &lamp->gameObject().addComponent<anim::Animator>();
        // A fatal failure here makes the test framework skip the test's body, so no test runs with
        // a half-built lamp.
        ASSERT_TRUE(lamp->anim->initialize("LampButton"));
        // Lets the new components start; the idle stick is already parked off the screen after
        // this frame.
        frames(1);
    }

    // A rectangle anchored at its parent's centre; only the handle and background draw nothing to hit.
    static RectTransform& rect(const char* name, RectTransform* parent, Vector2 size) {
        GameObject& g = GameObject::create(name);
        g.transform().setParent(&parent->transform(), false);
        RectTransform& r = rectTransformOf(g);
        r.setSizeDelta(size);
        // A press over the stick's pictures has to fall through them, because the stick is not
        // driven by hits on its images.
        g.addComponent<Image>().raycastTarget = false;
        return r;
    }
    // A 100 x 100 button with its image at a canvas point.
    template <class T>
    T& button(const char* name, Vector2 at) {
        GameObject& g = GameObject::create(name);
        g.transform().setParent(&canvas->transform(), false);
        RectTransform& r = rectTransformOf(g);
        r.setSizeDelta({100, 100});
        r.setAnchoredPosition(at);
        g.addComponent<Image>();
        T& b = g.addComponent<T>();
        b.joystick = stick;
        return b;
    }
    // Turns a canvas position into the screen pixels a finger needs: the jump button at (500,
    // -250) is pressed at (1140, 110). It holds only for direct children of the canvas anchored at
    // its centre.
    static Vector2 at(const Component& c) {
        return Centre + c.getComponent<RectTransform>()->anchoredPosition;
    }
    // Adding a half rounds to the nearest whole frame: 0.25 s gives 8.5, cut to 8 frames.
    void run(float seconds) { frames(static_cast<int>(seconds * Fps + 0.5f)); }

    Veskal::PlayerController* boy = nullptr;
    GameManager* manager = nullptr;
    InputManager* input = nullptr;
    FrameProbe* probe = nullptr;
    RectTransform* canvas = nullptr;
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    VirtualJoystick* stick = nullptr;
    Porting::JumpButton* jump = nullptr;
    Porting::InteractButton* interact = nullptr;
    Porting::ThrowButton* throwing = nullptr;
    Porting::SkipButtonPressed* skip = nullptr;
    Porting::LampButton* lamp = nullptr;
};

// Where the background waits while no finger holds it: (-2560, -1440), far beyond the canvas edges
// at -640 and -360.
const Vector2 OffScreen{-2 * 1280, -2 * 720};

// ---- The stick ---------------------------------------------------------------------------------

TEST_F(TouchControls, StickWalksBelowHalfRunsBeyondAndNeitherAtExactlyHalf) {
    struct Case {
        float x;
        bool goesRight, runsRight, goesLeft, runsLeft;
    };
    // 0.5 and -0.5 are exact as floats, so those rows test true equality with the threshold, where
    // the boy neither walks nor runs.
    const Case cases[] = {
        {0, false, false, false, false},     {0.49f, true, false, false, false},
        {0.5f, false, false, false, false},  {0.51f, false, true, false, false},
        {-0.49f, false, false, true, false}, {-0.5f, false, false, false, false},
        {-0.51f, false, false, false, true}, {1, false, true, false, false},
    };
    for (const Case& c : cases) {
        // The value is written straight into the stick and read back without a frame in between,
        // so the stick's own update cannot overwrite it and the input manager must work out each
        // answer when asked.
        stick->joystickInput = {c.x, 0};
        EXPECT_EQ(input->Goes(Direction::Right), c.goesRight) << c.x;
        EXPECT_EQ(input->Runs(Direction::Right), c.runsRight) << c.x;
        EXPECT_EQ(input->Goes(Direction::Left), c.goesLeft) << c.x;
        EXPECT_EQ(input->Runs(Direction::Left), c.runsLeft) << c.x;
        // The plain axis has no gap at the threshold: 0.5 comes through as 0.5 although both
        // direction queries are false.
        EXPECT_FLOAT_EQ(input->Horizontal(), c.x);
    }
}

TEST_F(TouchControls, ADragIsClampedToTheRadiusAndTheReleaseHidesTheStick) {
    EXPECT_EQ(background->anchoredPosition, OffScreen) << "idle at start";
    for (const Finger& f : fingers) {
        // This is (240, 260) on the screen, inside the left half where a press takes hold of the
        // stick.
        const Vector2 from = Centre + Vector2{-400, -100};
        f.down(from);
        frames(1);
        EXPECT_TRUE(stick->isDragging) << f.what;
        EXPECT_EQ(background->anchoredPosition, Vector2(-400, -100)) << f.what << ": under the finger";
        EXPECT_EQ(stick->GetInputVector(), Vector2(0, 0)) << f.what;

        // 40 of the radius of 100 gives 0.4, which is below a half and so counts as walking.
        f.move(from + Vector2{40, 0});
        frames(1);
        EXPECT_EQ(input->ThrowVector(), Vector2(0.4f, 0)) << f.what;
        EXPECT_TRUE(input->Goes(Direction::Right)) << f.what;

        // 300 units would give 3; the input stops at length 1 and the handle at 100 units, though
        // the finger is far outside.
        f.move(from + Vector2{300, 0});
        frames(1);
        EXPECT_EQ(stick->GetInputVector(), Vector2(1, 0)) << f.what;
        EXPECT_EQ(handle->anchoredPosition, Vector2(100, 0)) << f.what;
        // No events arrive in these frames, so a held value must not depend on fresh movement.
        frames(2);
        EXPECT_EQ(stick->GetInputVector(), Vector2(1, 0)) << f.what << ": a still finger keeps it";

        f.up(from + Vector2{300, 0});
        frames(1);
        EXPECT_FALSE(stick->isDragging) << f.what;
        EXPECT_EQ(stick->GetInputVector(), Vector2(0, 0)) << f.what;
        EXPECT_EQ(handle->anchoredPosition, Vector2(0, 0)) << f.what;
        EXPECT_EQ(background->anchoredPosition, OffScreen) << f.what;
        // Keeps the mouse's release and the touch's press that follows it in separate frames.
        frames(1);
    }
}

TEST_F(TouchControls, APressThatBeginsOnTheRightHalfNeverMovesTheStick) {
    for (const Finger& f : fingers) {
        const Vector2 from{640, 300}; // exactly half the width belongs to the right side
        f.down(from);
        frames(1);
        // The finger is now at x = 240, well inside the left half, but the side was settled where
        // the press began.
        f.move(from + Vector2{-400, 0});
        frames(2);
        f.move(from + Vector2{-500, 50});
        frames(1);
        EXPECT_FALSE(stick->isDragging) << f.what;
        EXPECT_EQ(stick->GetInputVector(), Vector2(0, 0)) << f.what;
        EXPECT_EQ(background->anchoredPosition, OffScreen) << f.what;
        f.up(from);
        frames(2);
    }
}

TEST_F(TouchControls, BelowTimeScaleOneFifthTheStickKeepsItsLastValue) {
    const Vector2 from{200, 300};
    // The press at x = 200 is on the left half, so the stick's centre is put there and later
    // offsets count from it.
    mouse.down(from);
    frames(1);
    mouse.move(from + Vector2{0, 50});
    frames(1);
    ASSERT_EQ(stick->GetInputVector(), Vector2(0, 0.5f));

    // Just below the limit of 0.2. The finger moves on to (-100, 0) meanwhile, yet both the input
    // and the handle stay at the old 50 units up.
    Time::setTimeScale(0.19f);
    mouse.move(from + Vector2{-100, 0});
    frames(3);
    EXPECT_EQ(stick->GetInputVector(), Vector2(0, 0.5f));
    EXPECT_EQ(handle->anchoredPosition, Vector2(0, 50));

    // Exactly 0.2 already counts as running. No new event is pushed, so the stick must take up the
    // place the finger reached during the freeze: -100 / 100 = -1.
    Time::setTimeScale(0.2f);
    frames(1);
    EXPECT_EQ(stick->GetInputVector(), Vector2(-1, 0)) << "the held finger counts again";
    mouse.up(from);
    frames(1);
    EXPECT_EQ(stick->GetInputVector(), Vector2(0, 0));
}

// ---- Buttons -----------------------------------------------------------------------------------

TEST_F(TouchControls, TheLampSwitchesOnPressAndJumpsOnceAfterTheDelayPerPress) {
    anim::Animator& animator = *lamp->anim;
    // The jump is refused, so the lamp stays as each press left it.
    manager->BlockedTeleport(true);
    // The lamp starts dark, so the first press lights it and the second puts it out. Each press is
    // held far past the delay, and the jump count rises by one per pass.
    for (bool litAfterPress : {true, false}) {
        mouse.down(at(*lamp));
        frames(1);
        EXPECT_EQ(manager->isLampOn, litAfterPress) << "switched at once";
        EXPECT_FALSE(animator.getBool("TurnAnim"));
        // With the frame of the press this makes 9 frames, about 0.28 s: past the held look at
        // 0.125 s, still short of the jump at 0.5 s.
        run(0.25f);
        EXPECT_TRUE(animator.getBool("TurnAnim")) << "the held look from 0.125 s";
        // The count runs on over both passes, so the second starts with the first one's jump
        // already in it. The line is logged although the jump is refused.
        EXPECT_EQ(log_->count("Lighter Teleport"), litAfterPress ? 0 : 1);

        // Now 25 frames, about 0.78 s since the press, so the delay has passed.
        run(LampDelay);
        EXPECT_EQ(log_->count("Lighter Teleport"), litAfterPress ? 1 : 2) << "one jump after the delay";
        EXPECT_FALSE(animator.getBool("TurnAnim"));
        run(3 * LampDelay);
        EXPECT_EQ(log_->count("Lighter Teleport"), litAfterPress ? 1 : 2) << "nothing more while held";
        EXPECT_EQ(manager->isLampOn, litAfterPress);

        mouse.up(at(*lamp));
        frames(1);
        // -1 marks that no press is being timed.
        EXPECT_EQ(lamp->timeStart, -1);
        EXPECT_FALSE(lamp->pressStarted);
    }
    EXPECT_EQ(log_->count("LighterButton clicked"), 2);
    EXPECT_EQ(log_->count("LighterButton Released"), 2);

    // A tap shorter than the delay switches without a jump.
    mouse.down(at(*lamp));
    // Two frames are about 0.06 s, so the release comes long before the delay. The wait after it
    // is twice the delay, so a jump still pending would show in the log.
    frames(2);
    mouse.up(at(*lamp));
    run(2 * LampDelay);
    EXPECT_TRUE(manager->isLampOn);
    EXPECT_EQ(log_->count("Lighter Teleport"), 2);
}

TEST_F(TouchControls, TheLampButtonSwitchesOnlyAFreeBoyWhoOwnsTheLampWhereItIsAllowed) {
    struct Case {
        const char* what;
        bool allowed, freeWill, owned, switches;
    };
    const Case cases[] = {
        {"all given", true, true, true, true},
        {"a no-lamp zone", false, true, true, false},
        {"a boy taken over", true, false, true, false},
        {"no lamp yet", true, true, false, false},
    };
    for (const Case& c : cases) {
        // Put out again for each case, since a lamp left lit by the case before would be switched
        // off instead of on.
        manager->isLampOn = false;
        manager->lampallowed = c.allowed;
        boy->freeWill = c.freeWill;
        boy->lampAvailable = c.owned;
        // The image follows the ownership during a frame, whereas the switch below answers
        // straight away.
        frames(1);
        EXPECT_EQ(lamp->img->enabled(), c.owned) << c.what << ": the image shows while he owns the lamp";
        // Called without a finger, so the conditions are tested in the manager itself and not in
        // the button.
        manager->TurnLamp();
        EXPECT_EQ(manager->isLampOn, c.switches) << c.what;
    }
}

TEST_F(TouchControls, InteractAndThrowAreSetOnlyInTheFrameOfTheTap) {
    struct Tap {
        Component* button;
        // A pointer to the flag lets the same steps test both buttons.
        bool InputManager::*flag;
    };
    boy->collectableManager = &GameObject::create("Hand").addComponent<Veskal::CollectableManager>();
    for (const Tap& t :
         {Tap{interact, &InputManager::isInteracting}, Tap{throwing, &InputManager::isThrowing}}) {
        std::vector<bool> seen;
        // The step runs in the update phase, so seen holds the flag as a reader in the game would
        // find it, one entry per frame.
        probe->step = [&] { seen.push_back(input->*t.flag); };
        mouse.down(at(*t.button));
        frames(3);
        mouse.up(at(*t.button));
        frames(1);
        // The four entries are the press, two held frames and the release; neither holding nor
        // letting go sets the flag again.
        EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false})) << t.button->name();

        // Hidden in the frame of its tap (the pause), the button still leaves the flag to that frame.
        seen.clear();
        // Reads the flag first and then hides the button, both within the frame of the tap.
        probe->step = [&] {
            seen.push_back(input->*t.flag);
            t.button->gameObject().setActive(false);
        };
        mouse.down(at(*t.button));
        frames(2);
        // Must come before the button is shown, or the next frame would hide it again and add a
        // third entry. It also drops the reference to seen before that vector goes out of scope.
        probe->step = nullptr;
        t.button->gameObject().setActive(true);
        mouse.up(at(*t.button));
        frames(1);
        EXPECT_EQ(seen, (std::vector<bool>{true, false})) << t.button->name() << " hidden";
        EXPECT_FALSE(input->*t.flag);
    }

    // The throw button hides with its own picture and an empty hand.
    throwing->img->sprite = throwing->normalImg;
    frames(1);
    EXPECT_FALSE(throwing->img->enabled());
}

TEST_F(TouchControls, AControlHiddenWhileHeldLetsGoAndDoesNothingWhenShownAgain) {
    struct Held {
        const char* what;
        Component* control;
        Vector2 press; // where the finger goes down; it then moves 50 units right
        // True while anything of the press is left, in the control or in the manager it reports
        // to.
        std::function<bool()> holds;
    };
    anim::Animator& animator = *lamp->anim;
    const Held cases[] = {
        {"jump", jump, at(*jump), [&] { return input->isJumping; }},
        {"skip", skip, at(*skip), [&] { return manager->pressedSkipButton; }},
        {"lamp", lamp, at(*lamp),
         [&] { return lamp->pressStarted || lamp->timeStart != -1 || animator.getBool("TurnAnim"); }},
        {"stick", stick, Centre + Vector2{-300, 0},
         [&] { return stick->isDragging || stick->GetInputVector() != Vector2(0, 0); }},
    };
    for (const Held& c : cases) {
        GameObject& shown = c.control->gameObject();
        mouse.down(c.press);
        frames(1);
        // For the stick this is half its radius, so its input is 0.5 and there is a value to let
        // go of as well as the drag.
        mouse.move(c.press + Vector2{50, 0});
        // Nine frames in all, about 0.28 s: long enough for the lamp's held look, too short for
        // its jump.
        run(0.25f);
        EXPECT_TRUE(c.holds()) << c.what << " is held";

        shown.setActive(false);
        // Checked with no frame in between, so hiding the object must itself do the letting go.
        EXPECT_FALSE(c.holds()) << c.what << " lets go when hidden";
        // The lamp's delay passes twice while hidden and twice more when shown, so a press still
        // being timed would have jumped by the end.
        run(2 * LampDelay);
        shown.setActive(true);
        run(2 * LampDelay);
        EXPECT_FALSE(c.holds()) << c.what << " shown again under the same finger";
        // Released only after the check, so the control is shown again under a finger that is
        // still down; it also frees the mouse for the next case.
        mouse.up(c.press);
        frames(1);
    }
    EXPECT_EQ(log_->count("Lighter Teleport"), 0) << "the held lamp never jumps after the pause";
    EXPECT_TRUE(manager->isLampOn) << "its press switched it";
}

} // namespace
