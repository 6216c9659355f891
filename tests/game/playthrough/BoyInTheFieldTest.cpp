// The boy in the first level's test bed (T_Field), driven by the stick and the jump button only: he walks,
// runs, pushes the crate through the dialogue's trigger and the checkpoint, jumps and lands, climbs
// the four ledges of the tower, dies from the fall off its top and comes back at the checkpoint.
// Every move goes through the physics; nothing is placed by the test.

#include "support/EngineFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullOutput.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Other/Checkpoint.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/_Music/FootstepController.h"
#include "game/Scripts/_Music/Music_Controller.h"

#include <functional>
#include <string>

using namespace engine;
using namespace Veskal;

namespace {

class BoyInTheField : public testsupport::EngineTest {
protected:
    bool runUntil(const std::function<bool()>& done, int limit) { return stepUntil(done, limit); }
    bool inField() {
        return runUntil(
            [&] {
                Scene* s = SceneManager::activeScene();
                GameController* gc = findObjectOfType<GameController>();
                return s && s->name() == "T_Field" && SceneManager::isLoaded("Character") && gc &&
                       !gc->prepare && !gc->loading && findObjectOfType<PlayerController>();
            },
            600);
    }
    PlayerController& boy() { return *findObjectOfType<PlayerController>(); }
    void stick(float x) { findObjectOfType<Porting::VirtualJoystick>()->joystickInput = {x, 0}; }
    void jumpButton(bool held) { findObjectOfType<InputManager>()->isJumping = held; }
    float x() { return boy().Position().x; }
    float y() { return boy().Position().y; }
    // What the shown skeleton plays on its first track.
    std::string anim() {
        PlayerController& b = boy();
        BaseAnimationControllerSkeleton* c = b.FrontView() ? b.animFront.get() : b.animBack.get();
        anim::TrackEntry* e = c->skeleton()->state()->current(0);
        return e ? e->animationName() : std::string();
    }
    // Runs until the shown animation is `name`; false after `limit` frames.
    bool until(const std::string& name, int limit) {
        return runUntil([&] { return anim() == name; }, limit);
    }
};

TEST_F(BoyInTheField, WalksRunsPushesJumpsClimbsDiesAndComesBackAtTheCheckpoint) {
    ASSERT_TRUE(testsupport::startTestBed(engine()));
    ASSERT_TRUE(inField());
    frames(30);
    ASSERT_TRUE(boy().IsGrounded()) << "he stands on the ground at the spawn point";
    const float groundY = y();

    // Walk, then run, to the crate.
    float start = x();
    stick(0.3f);
    frames(90);
    EXPECT_EQ(anim(), "walk");
    EXPECT_EQ(boy().CurrentDir(), Direction::Right);
    EXPECT_NEAR(x() - start, 1.4f, 0.2f)
        << "about a second at walking speed, slowed by the ground's friction";
    // His steps sound, with the surface of the ground's sound zone.
    FootstepController* steps = boy().getComponent<FootstepController>();
    ASSERT_NE(steps, nullptr);
    EXPECT_GT(steps->laststep, 0.0f) << "the walk's step events played";
    float surface = -1;
    steps->stepEvent.instance.getParameter("surface", &surface);
    EXPECT_EQ(surface, 1.0f);
    EXPECT_TRUE(runUntil(
        [&] {
            for (const audio::Voice& v : audio::AudioSystem::current()->nullOutput()->voices())
                if (v.instance == steps->stepEvent.instance) return true;
            return false;
        },
        60))
        << "a step is heard";
    stick(0.8f);
    ASSERT_TRUE(until("run", 20));
    GameObject* crate = find("Present/Crate");
    ASSERT_NE(crate, nullptr);
    const float crateStart = crate->transform().position().x;
    ASSERT_TRUE(until("push", 200)) << "the crate stops his run";

    // Push it on through the checkpoint.
    Checkpoint* checkpoint = findObjectOfType<Checkpoint>();
    ASSERT_TRUE(runUntil([&] { return checkpoint->done; }, 1500))
        << "pushing carries him into the checkpoint";
    EXPECT_EQ(anim(), "push");
    EXPECT_GT(crate->transform().position().x, crateStart + 3);
    MultiAudioEventEmitter* intro = findObjectOfType<MultiAudioEventEmitter>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->wasPlayed) << "he walked through the dialogue's trigger on the way";
    const float checkpointX = x();

    // Jump on the spot and land.
    stick(0);
    frames(10);
    jumpButton(true);
    ASSERT_TRUE(runUntil([&] { return boy().isFlying; }, 30));
    jumpButton(false);
    float top = y();
    runUntil(
        [&] {
            top = std::max(top, y());
            return !boy().isFlying;
        },
        200);
    EXPECT_FALSE(boy().isFlying) << "he lands";
    frames(20);
    EXPECT_GT(top, groundY + 0.8f) << "a jump of about 1.27 units";
    EXPECT_NEAR(y(), groundY, 0.05f);
    EXPECT_FALSE(boy().IsDead());

    // Walk left to the tower and up its four ledges.
    stick(-0.3f);
    for (int ledge = 1; ledge <= 4; ++ledge) {
        ASSERT_TRUE(runUntil([&] { return !boy().FrontView(); }, 1500)) << "ledge " << ledge;
        EXPECT_EQ(anim(), "newAnimation_duplication1") << "ledge " << ledge;
        EXPECT_FALSE(boy().interacts);
        ASSERT_TRUE(runUntil([&] { return boy().FrontView(); }, 200))
            << "the climb of ledge " << ledge << " ends";
        frames(20);
        EXPECT_TRUE(boy().IsGrounded()) << "on top of ledge " << ledge;
        EXPECT_NEAR(y(), groundY + 1.6f * ledge, 0.1f) << "on top of ledge " << ledge;
    }

    // The tower is a music zone of its own.
    Music_Controller* music = findObjectOfType<Music_Controller>();
    ASSERT_NE(music, nullptr);
    float zone = -1;
    music->getTrack(0)->instance.getParameter("ZONE", &zone);
    EXPECT_EQ(zone, 1.0f) << "the music follows him into the tower's zone";

    // Off the top: a fall of 6.4 units lands at more than 10 units per second.
    ASSERT_TRUE(runUntil([&] { return boy().IsDead(); }, 600));
    EXPECT_NEAR(y(), groundY, 0.1f) << "he died where he landed";
    stick(0);
    frames(1);
    const float diedAt = Time::time();
    EXPECT_FALSE(boy().rb->simulated) << "the death sequence ran in the next frame";
    frames(1);
    EXPECT_EQ(anim(), "dead");
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f) << "the death slows the game down";

    // Six seconds of game time later the level comes back from its checkpoint.
    ASSERT_TRUE(runUntil([&] { return findObjectOfType<GameController>()->prepare; }, 1200));
    EXPECT_NEAR(Time::time() - diedAt, 6.0f, 0.05f);
    ASSERT_TRUE(inField());
    frames(30);
    EXPECT_FALSE(boy().IsDead());
    EXPECT_NEAR(x(), checkpointX, 0.1f) << "back where the checkpoint was taken";
    EXPECT_NEAR(y(), groundY, 0.05f);
}

} // namespace
