/*
 * Drives an AISoldier through his states in a small level and checks where each situation leads
 * him. The fixture loads that level and the boy's rig, finds both characters and parks the boy out
 * of reach. A test then sets the soldier's fields and the boy's place, calls start() when the
 * state machine has to be ready, and steps frames before it asks for the state. Two tables run one
 * short script over many cases; the other tests follow detection, patrol, sleep and the shot over
 * longer stretches.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSceneSource.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Enemy/AISoldier.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace engine;
using namespace Veskal;

namespace {

// Converts seconds to frames in the limits and tolerances below: 0.2 seconds are 18 frames, and
// 2.0f / Fps is two frames, about 0.022 seconds.
constexpr int Fps = 90;

// The scene files, plus the test level "T_Soldier" from this folder's fixtures.
class SoldierScenes final : public SceneSource {
    struct Content final : SceneContent {
        bool build(std::vector<GameObject*>& roots) const override {
            data::LoadResult r = data::loadFile(testsupport::testPath("fixtures/T_Soldier.json"));
            if (!r.ok) Log::error(r.error);
            roots = r.roots;
            return r.ok;
        }
    };
    bool exists(std::string_view name) const override { return name == "T_Soldier" || files_.exists(name); }
    // The test level's name is answered before files_ is asked, so it wins over a scene file of
    // that name; "Character" goes to files_.
    std::shared_ptr<const SceneContent> read(std::string_view name) const override {
        if (name == "T_Soldier") return std::make_shared<Content>();
        return files_.read(name);
    }
    int buildIndexOf(std::string_view name) const override { return files_.buildIndexOf(name); }

    data::FileSceneSource files_;
};

// Where the boy stands, seen from the soldier at x = 0 facing left (bounds at -4 and 4, trigger 16
// wide, a wall at -14).
enum class Boy { Away, InFront, Behind, BehindTheWall };

// BehindTheWall gives -16, two units past the wall at -14, and Away gives 30, well outside a
// trigger 16 wide. Away leaves the switch and takes the last return.
float boyX(Boy b) {
    switch (b) {
    case Boy::InFront: return -3;
    case Boy::Behind: return 3;
    case Boy::BehindTheWall: return -16;
    case Boy::Away: break;
    }
    return 30;
}

// The test level section: ground, a patrolling soldier between two bounds, and the boy's rig of
// "Character". Nothing runs the soldier until `start` initialises it.
class Soldier : public testsupport::EngineTest {
protected:
    // The source has to be set before the first load, or "T_Soldier" would not come from the
    // fixtures. "Character" is loaded additively because a plain load would replace the level. The
    // lookups search the loaded scenes and so come after both. A failed ASSERT here makes
    // GoogleTest skip the test body, so tests use the pointers unchecked.
    void SetUp() override {
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        engine().scenes().setSource(std::make_unique<SoldierScenes>());
        ASSERT_NE(SceneManager::loadScene("T_Soldier"), nullptr);
        ASSERT_NE(SceneManager::loadScene("Character", LoadSceneMode::Additive), nullptr);
        GameObject& e = GameObject::create("Engine");
        e.setTag("GameController");
        gc = &e.addComponent<GameController>();
        soldier = findObjectOfType<AISoldier>();
        boy = findObjectOfType<PlayerController>();
        joystick = findObjectOfType<Porting::VirtualJoystick>();
        ASSERT_TRUE(soldier && boy && joystick);
        place(Boy::Away);
    }

    // Puts the boy there and lets him land, so the trigger has reported him. Behind the wall he has
    // been seen on his way, so the soldier knows him.
    void place(Boy b) {
        if (b == Boy::BehindTheWall) place(Boy::InFront);
        boy->SetPosition({boyX(b), 1.8f, 0});
        frames(10);
    }
    // Call it after setting fields such as _aiType and _delayIdle, so that Init finds them. The
    // emitters go first, to be ready when the soldier's own Init runs.
    void start() {
        for (MultiAudioEventEmitter* e :
             soldier->gameObject().getComponentsInChildren<MultiAudioEventEmitter>())
            e->Init();
        soldier->Init();
    }
    float x() const { return soldier->transform().position().x; }
    // The limit counts game frames, not wall time: seconds times Fps, cut to a whole number, so 3
    // seconds allow 270 frames. Callers take false to mean the condition was not met in time.
    template <class F>
    bool runUntil(F condition, float seconds) {
        return stepUntil(condition, static_cast<int>(seconds * Fps));
    }
    // Looks at track 0 of the soldier's emitters. The first one with this path decides, even if a
    // later one with the same path is playing; no match gives false.
    bool playing(const char* path) {
        for (MultiAudioEventEmitter* e :
             soldier->gameObject().getComponentsInChildren<MultiAudioEventEmitter>())
            if (e->GetTrack(0)->eventRef == path) return e->isPlaying;
        return false;
    }

    GameController* gc = nullptr;
    AISoldier* soldier = nullptr;
    PlayerController* boy = nullptr;
    Porting::VirtualJoystick* joystick = nullptr;
};

using SoldierState = void (AISoldier::*)();

// The state pointers serve in two ways: IsState compares the current state with one, and calling
// one on the soldier enters that state.
struct Transition {
    const char* name;
    AISoldier::AIType type;
    SoldierState from;
    Boy boy;
    bool timerRunOut;
    SoldierState next;
};

std::ostream& operator<<(std::ostream& os, const Transition& t) { return os << t.name; }

class SoldierTransitions : public Soldier, public ::testing::WithParamInterface<Transition> {};

// One frame of the state `from`, entered with the boy where the row puts him; a run-out timer is one
// of zero length.
TEST_P(SoldierTransitions, OneFrameLeadsToTheNextState) {
    const Transition& t = GetParam();
    soldier->_aiType = t.type;
    if (t.timerRunOut) {
        soldier->_delayIdle = 0;
        soldier->_delayAttack = 0;
    }
    // Placed before start(), so the 10 or 20 frames this takes do not use up the time of the state
    // under test.
    place(t.boy);
    start();
    // Respond is entered out of Patrol so that he has a state to go back to, and
    // StationaryRespondLostGoesBack expects Patrol. KeepAim rows skip this step, which is why
    // AimBlockedWithoutReturnStateIdles expects Idle.
    if (t.from == &AISoldier::Respond) soldier->Patrol();
    AISoldier& s = *soldier;
    if (!s.IsState(t.from)) (s.*t.from)();
    ASSERT_TRUE(soldier->IsState(t.from));
    frames(1);
    EXPECT_TRUE(soldier->IsState(t.next));
}

using T = AISoldier::AIType;
// Rows read: name, type, starting state, boy, timer run out, expected state. In
// IdleRestedPatrolReplacesRespond two causes meet in one frame, the boy in front and the finished
// rest, and Patrol has to win. The lambda puts the row's name into the test name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SoldierTransitions,
    ::testing::Values(
        Transition{"IdleRests", T::Patroller, &AISoldier::Idle, Boy::Away, false, &AISoldier::Idle},
        Transition{"IdleRestedPatrolsOn", T::Patroller, &AISoldier::Idle, Boy::Away, true,
                   &AISoldier::Patrol},
        Transition{"IdleSeesAndResponds", T::Patroller, &AISoldier::Idle, Boy::InFront, false,
                   &AISoldier::Respond},
        Transition{"IdleHearsAndResponds", T::Stationary, &AISoldier::Idle, Boy::Behind, false,
                   &AISoldier::Respond},
        Transition{"IdleRestedPatrolReplacesRespond", T::Patroller, &AISoldier::Idle, Boy::InFront, true,
                   &AISoldier::Patrol},
        Transition{"StationaryNeverPatrols", T::Stationary, &AISoldier::Idle, Boy::Away, true,
                   &AISoldier::Idle},
        Transition{"PatrolWalksOn", T::Patroller, &AISoldier::Patrol, Boy::Away, false, &AISoldier::Patrol},
        Transition{"PatrolSeesAndResponds", T::Patroller, &AISoldier::Patrol, Boy::InFront, false,
                   &AISoldier::Respond},
        Transition{"RespondInRangeAims", T::Patroller, &AISoldier::Respond, Boy::InFront, false,
                   &AISoldier::KeepAim},
        Transition{"RespondLostGoesBack", T::Patroller, &AISoldier::Respond, Boy::BehindTheWall, false,
                   &AISoldier::Seek},
        Transition{"StationaryRespondLostGoesBack", T::Stationary, &AISoldier::Respond, Boy::BehindTheWall,
                   false, &AISoldier::Patrol},
        Transition{"AimHolds", T::Patroller, &AISoldier::KeepAim, Boy::InFront, false, &AISoldier::KeepAim},
        Transition{"AimDoneShoots", T::Patroller, &AISoldier::KeepAim, Boy::InFront, true, &AISoldier::Shoot},
        Transition{"AimBlockedSeeks", T::Patroller, &AISoldier::KeepAim, Boy::BehindTheWall, false,
                   &AISoldier::Seek},
        Transition{"AimBlockedWithoutReturnStateIdles", T::Stationary, &AISoldier::KeepAim,
                   Boy::BehindTheWall, false, &AISoldier::Idle},
        Transition{"SleepWithNobody", T::Sleeper, &AISoldier::Sleep, Boy::InFront, false, &AISoldier::Sleep}),
    [](const ::testing::TestParamInfo<Transition>& i) { return std::string(i.param.name); });

// start() is not called, so detection has to work before the soldier is initialised. Facing left
// at x = 0, he has the boy at -3 in front and at 3 behind. No frame runs after SetDir: turning
// must change both answers at once.
TEST_F(Soldier, SeesInFrontHearsBehindAndTurningSwapsThem) {
    place(Boy::InFront);
    EXPECT_TRUE(soldier->SeesPlayer());
    EXPECT_FALSE(soldier->HearsPlayer());
    place(Boy::Away);
    EXPECT_FALSE(soldier->TargetDetected()) << "leaving the trigger clears both";
    place(Boy::Behind);
    EXPECT_TRUE(soldier->HearsPlayer());
    EXPECT_FALSE(soldier->SeesPlayer());
    soldier->SetDir(Direction::Right);
    EXPECT_TRUE(soldier->SeesPlayer()) << "what was behind is now in front";
    EXPECT_FALSE(soldier->HearsPlayer());
}

TEST_F(Soldier, RaysNeverReportTheSoldiersOwnCapsule) {
    // The ray starts inside his capsule: were it reported, no shot would ever reach the boy.
    place(Boy::BehindTheWall);
    start();
    soldier->SetSlave(true);
    ASSERT_FALSE(soldier->TargetDetected());
    EXPECT_FALSE(soldier->CanAttackTarget()) << "the wall is the first thing the ray meets";
    // At -12 the boy is on the soldier's side of the wall at -14 but still undetected, so only the
    // ray can find him.
    boy->SetPosition({-12, 1.8f, 0});
    frames(10);
    ASSERT_FALSE(soldier->TargetDetected());
    EXPECT_TRUE(soldier->CanAttackTarget()) << "out of the trigger, the ray still finds the boy";
}

TEST_F(Soldier, PatrolTurnsAtItsBoundsAfterItsRest) {
    soldier->_aiType = AISoldier::AIType::Patroller;
    soldier->_delayIdle = 0.2f;
    start();
    // Both extremes begin at his starting x of 0, so a bound he never reaches fails its check
    // against -4 or 4.
    float lowest = 0, highest = 0;
    bool turnedAtLeft = false;
    for (int i = 0; i < 10 * Fps; ++i) {
        frames(1);
        lowest = std::min(lowest, x());
        highest = std::max(highest, x());
        // The minimum keeps its value once he has come within 0.1 of the left bound, so the turn
        // still counts when it follows later, after the rest.
        if (lowest < -3.9f && soldier->Dir() == Direction::Right) turnedAtLeft = true;
    }
    EXPECT_NEAR(lowest, -4, 0.1f);
    EXPECT_NEAR(highest, 4, 0.1f);
    EXPECT_TRUE(turnedAtLeft);
}

TEST_F(Soldier, APatrollerWithoutBoundsNeverWalks) {
    soldier->_aiType = AISoldier::AIType::Patroller;
    soldier->_boundLeft = nullptr;
    soldier->_boundRight = nullptr;
    start();
    soldier->Patrol();
    frames(1);
    EXPECT_TRUE(soldier->IsState(&AISoldier::Idle));
    frames(Fps);
    EXPECT_NEAR(x(), 0, 1e-3f);
}

TEST_F(Soldier, ASleeperWakesOnlyForARunningBoy) {
    soldier->_aiType = AISoldier::AIType::Sleeper;
    soldier->_animSleep = "shy"; // the field names the sleeping animation, not a fixed name
    boy->SetPosition({-7, 1.8f, 0});
    frames(10);
    start();
    // A deflection of 0.3 makes the boy walk, from -7 to -2 towards the soldier at 0; the full
    // deflection further down makes him run.
    joystick->joystickInput = {0.3f, 0};
    ASSERT_TRUE(runUntil([&] { return boy->Position().x > -2; }, 5));
    EXPECT_TRUE(soldier->IsState(&AISoldier::Sleep)) << "a walking boy passes him";
    EXPECT_EQ(soldier->Anim()->currentState, "shy");
    joystick->joystickInput = {1, 0};
    ASSERT_TRUE(runUntil([&] { return !soldier->IsState(&AISoldier::Sleep); }, 3));
    EXPECT_EQ(soldier->Type(), AISoldier::AIType::Stationary);
}

struct Hold {
    SoldierState during;
    SoldierState afterRelease;
};

class SoldierHeld : public Soldier, public ::testing::WithParamInterface<Hold> {};

TEST_P(SoldierHeld, TwiceDuringAReactionAndReleasedItGoesOnWithIt) {
    soldier->_aiType = AISoldier::AIType::Patroller;
    place(Boy::InFront);
    start();
    // Entering Patrol and then Respond gives him a state to return to, which the last check of
    // this test relies on.
    soldier->Patrol();
    soldier->Respond();
    AISoldier& s = *soldier;
    if (!s.IsState(GetParam().during)) (s.*GetParam().during)();
    // If the second call stored the halted state over the one kept by the first, the release would
    // leave him halted.
    soldier->SetSlave(true);
    soldier->SetSlave(true);
    EXPECT_TRUE(soldier->Halted());
    EXPECT_TRUE(soldier->RB()->isKinematic());
    frames(Fps);
    EXPECT_TRUE(soldier->Halted());
    soldier->SetSlave(false);
    EXPECT_TRUE(soldier->IsState(GetParam().afterRelease))
        << "the second hold kept the first kept state (a shot that ended while held idles)";
    EXPECT_FALSE(soldier->RB()->isKinematic());
    place(Boy::Away);
    ASSERT_TRUE(runUntil([&] { return soldier->IsState(&AISoldier::Patrol); }, 10))
        << "the reaction still knows where to go back to";
}

INSTANTIATE_TEST_SUITE_P(Reactions, SoldierHeld,
                         ::testing::Values(Hold{&AISoldier::Respond, &AISoldier::Respond},
                                           Hold{&AISoldier::KeepAim, &AISoldier::KeepAim},
                                           Hold{&AISoldier::Shoot, &AISoldier::Idle},
                                           Hold{&AISoldier::Seek, &AISoldier::Seek}));

// A release brings back what a hold has kept. Without a hold there is nothing to resume and he
// ends up halted, so SetSlave(false) needs a SetSlave(true) before it.
TEST_F(Soldier, ReleasedWithoutAHoldHeStaysHalted) {
    start();
    soldier->SetSlave(false);
    EXPECT_TRUE(soldier->Halted());
}

// The whole story: he patrols, sees the boy in front, aims two seconds, shoots, the boy dies and the
// level reloads from its checkpoint; held on a later patrol, he walks on when released.
TEST_F(Soldier, PatrolsSeesAimsTwoSecondsShootsAndTheLevelReloads) {
    soldier->_aiType = AISoldier::AIType::Patroller;
    soldier->_delayIdle = 0;
    start();
    ASSERT_TRUE(runUntil([&] { return soldier->IsState(&AISoldier::Patrol); }, 1));
    ASSERT_TRUE(runUntil([&] { return x() < -1; }, 8)) << "to the right bound and back";
    // He is walking left past -1 by now, so the boy at -9 is ahead of him and on the near side of
    // the wall.
    boy->SetPosition({-9, 1.8f, 0});
    ASSERT_TRUE(runUntil([&] { return soldier->IsState(&AISoldier::KeepAim); }, 1));
    // Taken before the wait for the aggro sound, so the up to 18 frames of that wait count as part
    // of the aim.
    const float aimFrom = Time::time();
    EXPECT_TRUE(runUntil([&] { return playing("event:/VO/Soldier/aggro"); }, 0.2f));
    ASSERT_TRUE(runUntil([&] { return soldier->IsState(&AISoldier::Shoot); }, 3));
    // The test does not set _delayAttack, so the two seconds are the soldier's own setting. The
    // state is looked at once a frame, hence the tolerance of two frames.
    EXPECT_NEAR(Time::time() - aimFrom, 2, 2.0f / Fps);
    EXPECT_TRUE(soldier->Aiming());
    EXPECT_TRUE(playing("event:/SFX/Soldier/gunshot"));
    ASSERT_TRUE(runUntil([&] { return boy->IsDead(); }, 1));
    EXPECT_NEAR(Time::time() - aimFrom, 2.5f, 3.0f / Fps) << "half a second into the shot";
    EXPECT_TRUE(playing("event:/VO/Soldier/kill"));
    ASSERT_TRUE(runUntil([&] { return gc->prepare; }, 10));
    EXPECT_TRUE(gc->loadcheckpoint) << "an empty scene name reloads from the checkpoint";
}

TEST_F(Soldier, HeldOnPatrolHeWalksOnWhenReleased) {
    soldier->_aiType = AISoldier::AIType::Patroller;
    soldier->_delayIdle = 0;
    start();
    ASSERT_TRUE(runUntil([&] { return soldier->IsState(&AISoldier::Patrol); }, 1));
    frames(10);
    soldier->SetSlave(true);
    const float heldAt = x();
    frames(Fps);
    EXPECT_NEAR(x(), heldAt, 1e-3f) << "held, he stands still";
    soldier->SetSlave(false);
    frames(Fps / 2);
    EXPECT_TRUE(soldier->IsState(&AISoldier::Patrol));
    // Compared without sign, because he may be walking either way when held.
    EXPECT_GT(std::fabs(x() - heldAt), 0.5f);
}

} // namespace
