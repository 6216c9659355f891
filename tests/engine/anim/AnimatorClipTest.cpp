/*
 * Plays the lamp controller's clips on a small object tree and checks what they write to the
 * sprite, its alpha, the scale and the children's active flags. The fixture builds the tree, binds
 * the controller and runs one engine step, so a test body starts one frame into idle. Tests then
 * move time with frames() for engine frames or advance() for exact seconds. The last test loads
 * controllers from inline JSON instead.
 */
#include "AnimTest.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::anim;
using engine::render::SpriteRenderer;

namespace {

// A lamp whose controller (fixtures/.../animators/lamp.json) idles on three frames, turns on the
// TurnAnim trigger (two frames, fading, scaling and showing its child Glow) and lights Body/Lamp
// while the Lit bool holds.
class ClipTest : public animtest::AnimTest {
protected:
    // The whole tree stands before initialize(), so the child paths can be found. A failed ASSERT
    // here makes GoogleTest skip the test body, which may therefore use the pointers unchecked.
    void SetUp() override {
        AnimTest::SetUp();
        GameObject& g = GameObject::create("Lamp");
        sprite = &g.addComponent<SpriteRenderer>();
        glow = &GameObject::create("Glow");
        glow->transform().setParent(&g.transform());
        GameObject& body = GameObject::create("Body");
        body.transform().setParent(&g.transform());
        // Has the same name as the root, so the path Body/Lamp is what tells them apart. It starts
        // inactive so that the Lit test can see the clip switch it on.
        lamp = &GameObject::create("Lamp");
        lamp->transform().setParent(&body.transform());
        lamp->setActive(false);
        animator = &g.addComponent<Animator>();
        ASSERT_TRUE(animator->initialize("lamp"));
        engine().step();
    }
    Vector3 scale() const { return animator->transform().localScale(); }

    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
    GameObject* glow = nullptr;
    GameObject* lamp = nullptr;
};

TEST_F(ClipTest, FramesShowEachSpriteAtItsTimeAndLoop) {
    EXPECT_EQ(sprite->spriteName(), "idle_0") << "the default state's clip shows from the start";
    EXPECT_FLOAT_EQ(animator->controller()->states()[0].duration, 0.3f) << "three frames at 10 per second";
    frames(9);
    EXPECT_EQ(sprite->spriteName(), "idle_1") << "10 frames of 1/90 s are past 0.1 s";
    struct Step {
        float seconds;
        const char* sprite;
    };
    // Idle time stands at 10/90 = 0.111 s, counting the step in SetUp, and goes to 0.211, 0.311,
    // 0.461 and 0.561 s. Modulo the 0.3 s clip that is 0.211, 0.011, 0.161 and 0.261, so frames 2,
    // 0, 1 and 2.
    const Step steps[] = {{0.1f, "idle_2"}, {0.1f, "idle_0"}, {0.15f, "idle_1"}, {0.1f, "idle_2"}};
    for (const Step& s : steps) {
        animator->advance(s.seconds);
        EXPECT_EQ(sprite->spriteName(), s.sprite) << "at " << animator->normalizedTime();
    }
    EXPECT_EQ(animator->currentStateName(), "idle");
    EXPECT_NEAR(animator->normalizedTime(), (10.0f / 90 + 0.45f) / 0.3f, 1e-4)
        << "the state's time is not wrapped";
}

TEST_F(ClipTest, ATriggerPlaysAClipWhoseKeysInterpolateUntilItsExitTime) {
    animator->setTrigger("TurnAnim");
    // A step of zero takes the transition and applies the keys at 0, so the values at entry can be
    // read before time moves.
    animator->advance(0);
    EXPECT_EQ(animator->currentStateName(), "turn");
    EXPECT_EQ(sprite->spriteName(), "turn_0");
    EXPECT_FLOAT_EQ(sprite->color().a, 1);
    EXPECT_FALSE(glow->activeSelf()) << "the active key at 0 hides the child on entry";
    EXPECT_FLOAT_EQ(animator->controller()->states()[1].duration, 0.4f) << "the latest key, past the frames";
    struct Step {
        float seconds;
        const char* state;
        const char* sprite;
        float alpha;
        Vector3 scale;
        bool glow;
    };
    // Alpha goes from 1 to 0 and scale from (1, 1) to (-1, 2) over 0.4 s. At 0.1 s a quarter is
    // done: alpha 0.75, x = 1 - 2 * 0.25 = 0.5, y = 1.25. At 0.25 s the fraction is 0.625: alpha
    // 0.375, x = -0.25, y = 1.625. The child's flag switches instead of blending, at a key between
    // those two times.
    const Step steps[] = {
        {0.1f, "turn", "turn_1", 0.75f, {0.5f, 1.25f, 1}, false},
        {0.15f, "turn", "turn_1", 0.375f, {-0.25f, 1.625f, 1}, true}, // the last frame holds
        // Past the end: the clip's end is shown, then exit time 1 takes the machine back to idle, whose
        // clip shows its frame and leaves alpha, scale and the child as the turn left them.
        {0.2f, "idle", "idle_0", 0, {-1, 2, 1}, true},
        {0.1f, "idle", "idle_1", 0, {-1, 2, 1}, true}, // the trigger was used up
    };
    for (const Step& s : steps) {
        animator->advance(s.seconds);
        EXPECT_EQ(animator->currentStateName(), s.state);
        EXPECT_EQ(sprite->spriteName(), s.sprite);
        EXPECT_NEAR(sprite->color().a, s.alpha, 1e-5);
        EXPECT_NEAR(scale().x, s.scale.x, 1e-5);
        EXPECT_NEAR(scale().y, s.scale.y, 1e-5);
        EXPECT_FLOAT_EQ(scale().z, s.scale.z);
        EXPECT_EQ(glow->activeSelf(), s.glow);
    }
}

TEST_F(ClipTest, ABoolPlaysAClipThatSwitchesAChildByPath) {
    animator->setBool("Lit", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "lit");
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_EQ(sprite->spriteName(), "idle_0") << "a clip without frames leaves the sprite";
    animator->advance(0.6f);
    EXPECT_FALSE(lamp->activeSelf()) << "the key at 0.5 s";
    // About 1.1 s into the state, which wraps to about 0.1 s, ahead of the key that switches the
    // lamp off.
    animator->advance(0.5f);
    EXPECT_TRUE(lamp->activeSelf()) << "the looping clip starts again after its 1 s";
    animator->setBool("Lit", false);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentStateName(), "idle");
    // Leaving the state does not undo its keys: the lamp keeps the last value the lit clip wrote.
    EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(ClipTest, AMissingRendererIsWarnedAboutOnceAndTheOtherKeysStillPlay) {
    GameObject& bare = GameObject::create("Bare");
    Animator& a = bare.addComponent<Animator>();
    ASSERT_TRUE(a.initialize("lamp"));
    // Several idle frames try the sprite again, which would repeat the warning if it were given
    // per frame.
    frames(3);
    a.play("turn");
    a.advance(0.4f);
    EXPECT_EQ(warnings("[Animator] Bare: state 'idle' of lamp plays a clip, but the object has no sprite "
                       "renderer"),
              1);
    // The shorter text also matches the renderer warning above, so a count of 1 leaves no room for
    // a second message about this object.
    EXPECT_EQ(warnings("[Animator] Bare:"), 1) << "the missing child Glow is not warned about again";
    EXPECT_FLOAT_EQ(bare.transform().localScale().x, -1);
}

// A clip is wrapped as the first state of a controller, hence the states[0].clip prefix. Refusal
// means a null controller and exactly one warning that gives the path of the bad value.
TEST_F(ClipTest, MalformedClipsAreRefusedNamingThePlace) {
    struct Case {
        const char* clip;
        const char* line;
    };
    const Case cases[] = {
        {R"([])", "states[0].clip: expected an object, got array"},
        {R"({"sprites":[]})", "states[0].clip: unknown key 'sprites'"},
        {R"({"frames":["a"]})", "states[0].clip.frameRate: frames need a frame rate above 0"},
        {R"({"frameRate":10,"frames":["a",3]})", "states[0].clip.frames[1]: a sprite name is required"},
        {R"({"alpha":[{"time":1}]})", "states[0].clip.alpha[0]: 'value' is required"},
        {R"({"alpha":[{"value":1}]})", "states[0].clip.alpha[0]: 'time' is required"},
        {R"({"alpha":[{"time":-1,"value":1}]})", "states[0].clip.alpha[0].time: must be 0 or more"},
        {R"({"scale":[{"time":1,"x":2},{"time":0.5}]})",
         "states[0].clip.scale[1].time: keys must be in increasing time"},
        {R"({"scale":[{"time":1,"w":2}]})", "states[0].clip.scale[0]: unknown key 'w'"},
        {R"({"active":[{"child":"Glow"}]})", "states[0].clip.active[0].keys: at least one key is required"},
        {R"({"active":[{"keys":[{"time":0,"value":1}]}]})",
         "states[0].clip.active[0].keys[0].value: expected true or false, got number"},
        {R"({"active":[{"keys":[{"time":0,"value":true}]}]})", "states[0].clip: has no length"},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"states":[{"name":"s","clip":)") + c.clip + "}]}";
        EXPECT_EQ(AnimatorController::fromJson(nlohmann::json::parse(json), "c.json"), nullptr) << c.clip;
        EXPECT_EQ(warnings(std::string("[AnimatorController] c.json: ") + c.line), 1) << c.line;
    }
    // The clip of the last case again, now in a state with a duration. Its key at 0 gives no
    // length, so the state has to supply one.
    const auto timed = AnimatorController::fromJson(
        nlohmann::json::parse(
            R"({"states":[{"name":"s","duration":2,"clip":{"active":[{"keys":[{"time":0,"value":true}]}]}}]})"),
        "c.json");
    ASSERT_NE(timed, nullptr) << "a clip of keys at 0 takes the state's own duration";
    EXPECT_FLOAT_EQ(timed->states()[0].duration, 2);
}

} // namespace
