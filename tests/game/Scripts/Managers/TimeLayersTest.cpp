// The present and past time layers: the conversions between them, the jump and its refusal, the timed
// stay with its forced return (or death on a taken spot), the freeze of that return, the audio layer
// ramp, a checkpoint restored in the past, the probe of the other layer's spot, pause and continue.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Input/UserInputController.h"
#include "game/Scripts/Input/UserInputRx.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/CollisionChecker.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerCoords.h"

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>

using namespace engine;
using namespace Veskal;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

namespace {

// Fixes the frame length, so times turn into whole frame counts: 0.2 s is 18 frames and 2.5 s is
// 225.
constexpr int Fps = 90;
// The past lies 200 to the right of and 100 below the present.
const Vector3 PastRoot{200, -100, 0};
// The ground block is centred at y 0.5 and is 1 high, so its top is at 1; a boy 1 high stands on
// it with his centre at 1.5.
const Vector3 BoyStart{0, 1.5f, 0};

// A level built in code: "Present" and "Past" roots with ground under the boy and under his twin, the
// boy (tagged "Player", layer 8) with his controller and coordinates, the managers, the probe on a
// kinematic body, and the game manager with its sounds.
class TimeLayers : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("Level");
        GameObject::create("Present");
        GameObject::create("Past").transform().setPosition(PastRoot);
        block("Ground", 0, {0, 0.5f}, {60, 1}, false);
        block("PastGround", 0, {PastRoot.x, PastRoot.y + 0.5f}, {60, 1}, false);
        // Awakened together, as a loaded scene is, so that each finds the others.
        rig = &GameObject::create("Rig");
        rig->setActive(false);
        inRig("Keys").addComponent<UserInputController>();
        GameObject& in = inRig("Input");
        in.addComponent<UserInputRx>();
        in.addComponent<InputManager>();
        inRig("Sounds").addComponent<SoundManager>();
        inRig("Cam").addComponent<CamManager>();
        buildBoy();
        buildProbe();
        gm = &inRig("GM").addComponent<GameManager>();
        // The event paths are set while the rig is still inactive, so they are in place when the
        // manager awakes.
        gm->teleportEvent.eventRef = "event:/SFX/Lamp/teleport";
        gm->teleportBackEvent.eventRef = "event:/SFX/Lamp/teleport_back";
        gm->lampEvent.eventRef = "event:/SFX/Lamp/lamp";
        gm->CantTeleportBackEvent.eventRef = "event:/SFX/Lamp/cant_teleport";
        gm->jump_oneshot.eventRef = "event:/SFX/Lamp/jump_oneshot";
        rig->setActive(true);
        // Twenty frames, about 0.22 s, let the components start and the boy come to rest before a
        // test acts.
        frames(20);
    }

    // Parenting to the inactive rig keeps the new object inactive in the hierarchy, so components
    // added to it do not awake until SetUp activates the rig.
    GameObject& inRig(const std::string& name) {
        GameObject& go = GameObject::create(name);
        go.transform().setParent(&rig->transform());
        return go;
    }

    void buildBoy() {
        GameObject& p = inRig("Boy");
        p.setTag("Player");
        p.setLayer(8);
        p.transform().setPosition(BoyStart);
        p.addComponent<physics::Body2D>().freezeRotation = true;
        p.addComponent<physics::BoxCollider2D>().size = {0.6f, 1};
        pc = &p.addComponent<PlayerController>();
        GameObject& ground = GameObject::create("GroundCheck");
        ground.transform().setParent(&p.transform());
        // Half the collider's height below the centre, which is at the boy's feet: 1.5 - 0.5 = 1,
        // the top of the ground.
        ground.transform().setLocalPosition({0, -0.5f, 0});
        pc->groundCheck = &ground.transform();
        p.addComponent<PlayerCoords>();
    }

    void buildProbe() {
        GameObject& go = inRig("Probe");
        go.setLayer(2);
        // Kinematic, so gravity and contacts do not push the probe off the spot it watches.
        go.addComponent<physics::Body2D>().bodyType = physics::BodyType::Kinematic;
        // Clear of the boy's feet, so that the ground he would stand on never takes the spot.
        auto& c = go.addComponent<physics::BoxCollider2D>();
        // With the offset, the lower edge lies 0.1 - 0.4 = -0.3 from the centre. At a height of
        // 1.5 that is 1.2, which leaves 0.2 above the ground's top at 1.
        c.size = {0.5f, 0.8f};
        c.offset = {0, 0.1f};
        c.isTrigger = true;
        probe = &go.addComponent<CollisionChecker>();
    }

    // Creates the block outside the rig, so it is active at once, even in the middle of a test. It
    // gets no body and stays where it is put until a test moves it.
    static GameObject& block(const std::string& name, int layer, Vector2 center, Vector2 size, bool trigger,
                             const std::string& tag = "Untagged") {
        GameObject& go = GameObject::create(name);
        go.setLayer(layer);
        go.setTag(tag);
        go.transform().setPosition({center.x, center.y, 0});
        auto& c = go.addComponent<physics::BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        return go;
    }
    // A blocker of the probe's size on the boy's twin spot in the past.
    static GameObject& twinBlock(int layer, bool trigger, const std::string& tag = "Untagged") {
        return block("Blocker", layer, {PastRoot.x, PastRoot.y + BoyStart.y}, {0.5f, 0.5f}, trigger, tag);
    }

    void push(InputEvent e) { InputSystem::current()->push(std::move(e)); }
    // Rounds to the nearest frame, so a product just under a whole number does not lose one: 18.9
    // s is 1701 frames.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * Fps))); }
    // Reads the boy's real height, about 1.5 in the present and -98.5 in the past. It is
    // independent of InPresent, the manager's own view, so tests can check that the two agree.
    bool boyInPast() const { return pc->Position().y < 0; }
    // Requires a boy who may act and a free twin spot. A failed ASSERT leaves this helper but not
    // the calling test, which runs on and may report further failures.
    void jumpToPast() {
        ASSERT_TRUE(pc->HasFreeWill());
        ASSERT_TRUE(probe->CheckCollision());
        gm->TeleportLamp();
        // Two frames, because the boy is moved by the blend and not by the TeleportLamp call
        // itself.
        frames(2);
        ASSERT_FALSE(gm->InPresent());
        ASSERT_TRUE(boyInPast());
    }
    float timeDialog() const {
        // The parameter runs between 0 and 100, so a -1 that remains shows that the read gave no
        // value.
        float v = -1;
        gm->teleportBackEvent.instance.getParameter("TIME_DIALOG", &v);
        return v;
    }

    GameObject* rig = nullptr;
    GameManager* gm = nullptr;
    PlayerController* pc = nullptr;
    CollisionChecker* probe = nullptr;
};

// One row of the conversion table: a position, the same spot in the other layer, and the spot
// relative to the root of its own layer.
struct Conversion {
    Vector3 pos;
    Vector3 other;
    Vector3 local;
    // ChangeWorldPosition(pos, true) and (pos, false).
    Vector3 inPresent;
    Vector3 inPast;
};
// Lets PrintToString name a row by its position; without it gtest would print the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const Conversion& c) {
    return os << "(" << c.pos.x << ", " << c.pos.y << ", " << c.pos.z << ")";
}

TEST_F(TimeLayers, PositionsConvertBetweenTheLayersOnAllThreeAxes) {
    // Offsets that differ on all three axes reveal an axis that is skipped or mixed up.
    gm->PresentOffset = {10, 0, 1};
    gm->PastOffset = {210, -100, 3};
    // First row: (15, 2, 0) less the present offset (10, 0, 1) is the local (5, 2, -1), and adding
    // the past offset (210, -100, 3) gives (215, -98, 2). The second row starts from that result;
    // its negative y marks it as past, so the conversion runs the other way.
    const Conversion table[] = {
        {{15, 2, 0}, {215, -98, 2}, {5, 2, -1}, {15, 2, 0}, {215, -98, 2}},
        {{215, -98, 2}, {15, 2, 0}, {5, 2, -1}, {15, 2, 0}, {215, -98, 2}},
        // y = 0 counts as the present.
        {{10, 0, 1}, {210, -100, 3}, {0, 0, 0}, {10, 0, 1}, {210, -100, 3}},
    };
    for (const Conversion& c : table) {
        SCOPED_TRACE(::testing::PrintToString(c));
        EXPECT_EQ(gm->GetOtherWorldPosition(c.pos), c.other);
        // This variant changes its argument in place, so it works on a copy and leaves the table
        // row intact.
        Vector3 p = c.pos;
        gm->ChangeToOtherWorldPosition(p);
        EXPECT_EQ(p, c.other);
        EXPECT_EQ(gm->GetLocalPosition(c.pos), c.local);
        EXPECT_EQ(gm->ChangeWorldPosition(c.pos, true), c.inPresent);
        EXPECT_EQ(gm->ChangeWorldPosition(c.pos, false), c.inPast);
        EXPECT_EQ(gm->GetGlobalPosition(c.local, true), c.inPresent);
        EXPECT_EQ(gm->GetGlobalPosition(c.local, false), c.inPast);
    }
}

// One way for the stay to end: what occupies the spot the boy returns to, and whether that kills
// him. The text serves as the failure message and, once cleaned up, as the test name.
struct StayEnd {
    const char* what;
    int layer; // -1: nothing on the present spot
    bool trigger;
    const char* tag;
    bool dies;
};
std::ostream& operator<<(std::ostream& os, const StayEnd& s) { return os << s.what; }

class StayInThePast : public TimeLayers, public ::testing::WithParamInterface<StayEnd> {};

// The listener counts three moments: 1 when the jump moves him, 2 when the stay runs out, 3 when
// the return moves him. A death stops at 2, as he is not moved again.
TEST_P(StayInThePast, EndsAfter19SecondsInAReturnOrInDeathOnATakenSpot) {
    const StayEnd& c = GetParam();
    int raised = 0;
    gm->onTPBack.add([&] { ++raised; });
    jumpToPast();
    EXPECT_EQ(raised, 1) << "the blend moved him";
    // Placed only after the jump, because the boy himself stands on this spot until then.
    if (c.layer >= 0) block("Taken", c.layer, {BoyStart.x, BoyStart.y}, {0.5f, 0.5f}, c.trigger, c.tag);

    // With the two frames from jumpToPast this is about 18.92 s into the stay; the next 0.2 s
    // carry it to about 19.12, past the limit of 19.
    seconds(18.9f);
    EXPECT_TRUE(boyInPast()) << "the stay lasts 19 s";
    EXPECT_EQ(raised, 1);
    seconds(0.2f);
    if (c.dies) {
        EXPECT_EQ(raised, 2) << "raised when the stay ran out";
        EXPECT_TRUE(pc->IsDead());
        EXPECT_TRUE(boyInPast()) << "he stays where he is";
        EXPECT_FALSE(gm->InPresent());
    } else {
        EXPECT_EQ(raised, 3) << "raised when the stay ran out and when the blend moved him";
        EXPECT_FALSE(pc->IsDead());
        EXPECT_FALSE(boyInPast());
        EXPECT_TRUE(gm->InPresent());
        EXPECT_FALSE(gm->canTeleportNow()) << "the reload wait begins";
    }
}

// Among these rows, a solid collider on layer 0 and a trigger tagged "Stop Teleport" take the
// spot; a solid one on layer 19 and an untagged trigger leave it free.
INSTANTIATE_TEST_SUITE_P(TimeLayers, StayInThePast,
                         ::testing::Values(StayEnd{"a free spot", -1, false, "Untagged", false},
                                           StayEnd{"a solid collider", 0, false, "Untagged", true},
                                           StayEnd{"a Stop Teleport trigger", 0, true, "Stop Teleport", true},
                                           StayEnd{"a solid collider on layer 19", 19, false, "Untagged",
                                                   false},
                                           StayEnd{"a plain trigger", 0, true, "Untagged", false}),
                         [](const auto& info) {
                             // gtest names must be unique and hold no spaces, so other characters
                             // become underscores: "a free spot" turns into "a_free_spot". The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(TimeLayers, AFreezeJustAfterTheStayRanOutHoldsTheReturnUntilItIsLifted) {
    jumpToPast();
    seconds(5);
    // The stay has just run out, and nothing has read it yet.
    gm->teleportBackTimer.endTime = Time::time() - 0.001f;
    // Called with no frame in between, so the freeze is the first to meet the expired timer. It
    // must not use up the expiry, or the return would be lost. Two frame times at 90 frames per
    // second are about 0.022 s.
    gm->PauseFallback();
    EXPECT_TRUE(gm->FallbackPaused());
    EXPECT_EQ(gm->lrp.value, 1.0f) << "under 2 s left: frozen at once";
    EXPECT_TRUE(gm->teleportBackTimer.isActive) << "the expiry was kept";
    EXPECT_NEAR(gm->teleportBackTimer.pauseTime, 2.0f / Fps, 1e-4f) << "re-armed two frame times ahead";
    EXPECT_TRUE(gm->teleportEvent.IsPaused());

    // Well over the 19 s of a whole stay, so only the freeze can be holding him.
    seconds(30);
    EXPECT_TRUE(boyInPast()) << "frozen";

    // Long after the freeze the stored end time lies in the past: the return runs again at once.
    gm->ResumeFallback();
    // The ramp value is 1 when fully frozen and 0 when the stay runs normally.
    EXPECT_EQ(gm->lrp.value, 0.0f);
    EXPECT_FALSE(gm->teleportEvent.IsPaused());
    frames(3);
    EXPECT_FALSE(boyInPast()) << "the return follows right after the freeze is lifted";
}

TEST_F(TimeLayers, AFreezeWithTimeLeftRampsForTwoSecondsAndResumesLaterAtOnce) {
    jumpToPast();
    gm->PauseFallback();
    // The ramp takes 2 s, so the checks fall on either side of its end, at 1 s and at 2.1 s.
    seconds(1);
    EXPECT_FALSE(gm->teleportEvent.IsPaused()) << "the ramp is still on its way";
    seconds(1.1f);
    EXPECT_TRUE(gm->teleportEvent.IsPaused());
    const float left = gm->teleportBackTimer.pauseTime;
    // The stay keeps running during the ramp, so about 19 - 2 = 17 s are left once it is complete.
    // The tolerance covers the frames spent in the jump.
    EXPECT_NEAR(left, 19 - 2.0f, 0.1f);

    // Longer than the time left; the remaining time must come out unchanged, as a frozen stay uses
    // none of it.
    seconds(40);
    EXPECT_TRUE(boyInPast());
    gm->ResumeFallback();
    EXPECT_EQ(gm->lrp.value, 0.0f) << "not over 2 s";
    EXPECT_NEAR(gm->teleportBackTimer.RemainingTime(), left, 1e-3f);
    EXPECT_FALSE(gm->FallbackPaused());

    // In the present both calls leave everything alone.
    seconds(left + 0.2f);
    // About 17.2 s after the resume the stay has run out and the boy is back, which the check on
    // PauseFallback below depends on.
    ASSERT_TRUE(gm->InPresent());
    gm->PauseFallback();
    EXPECT_FALSE(gm->FallbackPaused());
}

TEST_F(TimeLayers, JumpsFromThePresentAreRefusedDuringTheWaitOrWhileBlockedButNeverFromThePast) {
    jumpToPast();
    // Both grounds for refusal are set at once, and the same TeleportLamp call still takes him
    // back.
    gm->BlockedTeleport(true);
    gm->canTeleport = false;
    gm->TeleportLamp();
    frames(2);
    EXPECT_TRUE(gm->InPresent()) << "going back is never refused";
    EXPECT_FALSE(boyInPast());
    gm->BlockedTeleport(false);

    // The lamp key held in the reload wait: the lamp lights at once, and the jump is refused.
    seconds(2.5f);
    push(InputEvent::keyDown(KeyCode::Q));
    // The key is held from 2.5 s to 3.7 s after the return, which is still inside the reload wait.
    seconds(1.2f);
    push(InputEvent::keyUp(KeyCode::Q));
    frames(1);
    EXPECT_TRUE(gm->isLampOn);
    EXPECT_TRUE(gm->InPresent());
    EXPECT_TRUE(gm->CantTeleportBackEvent.IsPlaying()) << "only the refusal sound";
    EXPECT_FALSE(gm->teleportEvent.IsPlaying());
    EXPECT_FALSE(gm->teleportBackEvent.IsPlaying());

    // Adds up to about 18.7 s since the return, by when the wait is over. The block can then be
    // tested on its own.
    seconds(15);
    ASSERT_TRUE(gm->canTeleportNow());
    gm->BlockedTeleport(true);
    gm->TeleportLamp();
    frames(1);
    EXPECT_TRUE(gm->InPresent()) << "blocked regardless of the wait";
    gm->BlockedTeleport(false);
    gm->TeleportLamp();
    frames(1);
    EXPECT_FALSE(gm->InPresent());
    EXPECT_FALSE(gm->isLampOn) << "a jump puts the lamp out";
}

TEST_F(TimeLayers, TheLayerParameterFollowsTheSquareRootCurveAndIsNotWrittenOnArrival) {
    EXPECT_EQ(timeDialog(), 100.0f) << "nothing is written while the ramp rests";
    gm->TeleportLamp();
    int frame = 0;
    float last = 100;
    // The bound of 300 frames ends the loop if the ramp never arrives; the frame check below then
    // fails.
    while (frame < 300) {
        frames(1);
        ++frame;
        if (gm->paramLerp.Ended()) break;
        // The ramp is linear in time, and the parameter follows its square root. At frame 36, v =
        // 36 / 225 = 0.16, the root is 0.4 and the parameter is 60.
        const float v = static_cast<float>(frame) / (2.5f * Fps);
        ASSERT_NEAR(gm->paramLerp.value, v, 1e-4f) << frame;
        ASSERT_NEAR(timeDialog(), (1 - std::sqrt(v)) * 100, 1e-3f) << frame;
        last = timeDialog();
    }
    EXPECT_NEAR(frame, 225, 1) << "2.5 s from the present to the past";
    EXPECT_EQ(timeDialog(), last) << "the frame of arrival writes nothing";
    // The last write is at frame 224, where (1 - sqrt(224 / 225)) * 100 is about 0.22. The
    // parameter stays there and does not reach 0.
    EXPECT_GT(last, 0.0f);
}

TEST_F(TimeLayers, ACheckpointRestoredInThePastResumesTwoPointEightSecondsIn) {
    pc->SetPosition({5, 1.5f, 0});
    // Switches the layer and moves the boy within the call: both are checked before any frame
    // runs.
    gm->SnapTeleport();
    EXPECT_FALSE(gm->InPresent());
    EXPECT_EQ(pc->Position(), (Vector3{PastRoot.x + 5, PastRoot.y + 1.5f, 0}));
    // A whole stay of 19 s less the 2.8 s already counted as spent leaves 16.2 s.
    EXPECT_NEAR(gm->teleportBackTimer.RemainingTime(), 16.2f, 1e-4f);
    frames(1);
    // The sound's position is in milliseconds. One frame adds about 11 to the 2800, so the upper
    // bound leaves a few frames of slack.
    EXPECT_GE(gm->teleportEvent.getTime(), 2800);
    EXPECT_LT(gm->teleportEvent.getTime(), 2850);
}

TEST_F(TimeLayers, TheProbeForgetsInactiveCollidersAndNeverCountsBelowZero) {
    GameObject& solid = twinBlock(0, false);
    // Contacts are reported by the physics step, so a few frames must pass after a block is placed
    // or moved.
    frames(3);
    EXPECT_FALSE(probe->CheckCollision());
    solid.setActive(false);
    // No frame runs after the deactivation: the check itself has to drop the collider, without
    // waiting for an exit report.
    EXPECT_TRUE(probe->CheckCollision()) << "an inactive collider no longer blocks";

    // A "Stop Teleport" trigger loses its tag inside (the check forgets it), gets it back and leaves:
    // its exit must not take the count below zero, or every later spot would read as taken.
    GameObject& stop = twinBlock(0, true, "Stop Teleport");
    frames(3);
    EXPECT_FALSE(probe->CheckCollision());
    stop.setTag("Untagged");
    EXPECT_TRUE(probe->CheckCollision());
    stop.setTag("Stop Teleport");
    stop.transform().setPosition({PastRoot.x + 20, PastRoot.y + 1.5f, 0});
    frames(3);
    EXPECT_EQ(probe->triggerCount, 0);
    EXPECT_TRUE(probe->CheckCollision());
    gm->TeleportLamp();
    frames(2);
    EXPECT_FALSE(gm->InPresent()) << "the free spot lets him jump";
}

TEST_F(TimeLayers, ThePauseKeyOpensAndClosesTheOverlay) {
    frames(1);
    push(InputEvent::keyDown(KeyCode::Escape));
    frames(2);
    EXPECT_FALSE(gm->isMenuOn) << "without an overlay the pause key does nothing";
    // The key must be released before the next press, since a press is counted once as it goes
    // down.
    push(InputEvent::keyUp(KeyCode::Escape));

    GameObject& overlay = GameObject::create("Overlay");
    overlay.setActive(false);
    // Wired up only now, after the manager has awoken, so the first press above ran without an
    // overlay.
    gm->overlay = &overlay;
    ui::Text& subs = GameObject::create("Subs").addComponent<ui::Text>();
    gm->subs = &subs;
    GameObject& jump = GameObject::create("JumpButton");
    GameObject& hidden = GameObject::create("ThrowButton");
    // Inactive from the start, to show what closing the overlay does to a button that was hidden
    // before it opened.
    hidden.setActive(false);
    gm->btns = {&jump, &hidden};

    frames(1);
    push(InputEvent::keyDown(KeyCode::Escape));
    frames(1);
    EXPECT_TRUE(gm->isMenuOn);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(gm->teleportEvent.instance.pitch(), 0.0f);
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_FALSE(subs.enabled());
    EXPECT_FALSE(jump.activeSelf());

    // Frames go on at a time scale of 0, so input is still read during the pause. Release and
    // press lie in separate frames to give a second press.
    push(InputEvent::keyUp(KeyCode::Escape));
    frames(1);
    push(InputEvent::keyDown(KeyCode::Escape));
    frames(1);
    EXPECT_FALSE(gm->isMenuOn);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(gm->teleportEvent.instance.pitch(), 1.0f);
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_TRUE(subs.enabled());
    EXPECT_TRUE(jump.activeSelf());
    EXPECT_TRUE(hidden.activeSelf()) << "continuing shows every touch button, hidden ones too";
}

} // namespace
