// The input facade's virtual keys: "Pause" and "Lantern" for the frame of their press, the hold of
// "Lantern" that asks once for a time jump, and the guess between gamepad and keyboard.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/Scripts/Input/UserInputController.h"
#include "game/Scripts/Input/UserInputRx.h"
#include "game/Scripts/Managers/InputManager.h"

#include <vector>

using namespace engine;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

// Asks the facade in the update step, as the game manager does, one entry per frame.
class FacadeReadProbe : public Component {
    ENGINE_COMPONENT(FacadeReadProbe, Component)

    std::vector<bool> cancel, lamp, travel;

    void update() override {
        auto* im = getComponent<Veskal::InputManager>();
        cancel.push_back(im->Cancel());
        lamp.push_back(im->TurnMagicLamp());
        travel.push_back(im->TravelInTime());
    }
};
ENGINE_REGISTER(FacadeReadProbe)

namespace {

class InputFacade : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        GameObject::create("Keys").addComponent<UserInputController>();
        GameObject& g = GameObject::create("Input");
        g.addComponent<UserInputRx>();
        probe = &g.addComponent<FacadeReadProbe>();
        im = &g.addComponent<Veskal::InputManager>();
    }
    void push(InputEvent e) { InputSystem::current()->push(std::move(e)); }
    static int count(const std::vector<bool>& v) {
        return static_cast<int>(std::count(v.begin(), v.end(), true));
    }

    FacadeReadProbe* probe = nullptr;
    Veskal::InputManager* im = nullptr;
};

TEST_F(InputFacade, PauseAndLampAreTrueInTheFrameOfTheirPressOnly) {
    frames(1);
    push(InputEvent::keyDown(KeyCode::Escape));
    push(InputEvent::keyDown(KeyCode::Q));
    frames(3);
    EXPECT_EQ(probe->cancel, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(probe->lamp, (std::vector<bool>{false, true, false, false}));
}

TEST_F(InputFacade, LanternHeldThreeSecondsAsksOnceForAJumpAboutOneSecondIn) {
    frames(1);
    push(InputEvent::keyDown(KeyCode::Q));
    const float pressed = Time::time() + Time::deltaTime();
    float askedAt = -1;
    for (int i = 0; i < 270; ++i) {
        frames(1);
        if (probe->travel.back() && askedAt < 0) askedAt = Time::time();
    }
    EXPECT_EQ(count(probe->travel), 1);
    EXPECT_NEAR(askedAt - pressed, 1.0f, 0.03f);

    // Released and pressed again: a new hold, a new jump.
    push(InputEvent::keyUp(KeyCode::Q));
    frames(2);
    push(InputEvent::keyDown(KeyCode::Q));
    frames(120);
    EXPECT_EQ(count(probe->travel), 2);
}

TEST_F(InputFacade, TheGamepadGuessFavoursTheModeInUse) {
    push(InputEvent::padConnect(0));
    frames(1);
    EXPECT_FALSE(im->Gamepad()) << "nothing moves: the keyboard's bias wins";

    // The stick pushed a little: 0.25 does not beat the keyboard's 0.3, 0.5 does.
    push(InputEvent::padAxis(0, 0, 0.25f));
    frames(31);
    EXPECT_FALSE(im->Gamepad());
    push(InputEvent::padAxis(0, 0, 0.5f));
    frames(31);
    EXPECT_TRUE(im->Gamepad());

    // Now the bias is the pad's: the stick at rest (0.3) still beats no key (0); a held key (1) wins.
    push(InputEvent::padAxis(0, 0, 0));
    frames(31);
    EXPECT_TRUE(im->Gamepad());
    push(InputEvent::keyDown(KeyCode::D));
    frames(31);
    EXPECT_FALSE(im->Gamepad());

    // The guess holds between its re-evaluations, and is false without gamepad use.
    im->useGP = false;
    push(InputEvent::keyUp(KeyCode::D));
    push(InputEvent::padAxis(0, 0, 1));
    frames(31);
    EXPECT_FALSE(im->Gamepad());
}

} // namespace
