/*
 * Plays through the doors, teleports, lever and fuse box of the test level with the real boy. The
 * base fixture loads the level through the game controller, and the tests then put him at an x
 * position and interact, either by calling the door directly or by a tap that goes through input
 * and triggers. His x afterwards tells whether he passed, while the doors' key names, the item in
 * his hand and the sounds tell what it cost. Tests that reload must fetch the level's objects
 * again, since the old ones are gone.
 */
#include "DoorTestScene.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Doors/BasicDoor.h"
#include "game/Scripts/Doors/BasicTeleport.h"
#include "game/Scripts/Doors/Door.h"
#include "game/Scripts/Doors/Door_Internal.h"
#include "game/Scripts/Doors/MegaDoor.h"
#include "game/Scripts/Doors/TeleportCooldownDrop.h"
#include "game/world/MiniGame.h"
#include "game/world/MiniGameElement.h"

#include <cmath>
#include <ostream>
#include <set>

using namespace engine;
using namespace Veskal;
using doortest::DoorLevel;
using doortest::Fps;

namespace {

// Only these names are looked at, so other sounds of the level do not disturb the comparison. A
// new door sound has to be added here, or the tests will not notice it.
const std::set<std::string> kDoorSounds = {"door_open",    "door_locked",          "door_damaged",
                                           "i_need_a_key", "this_door_is_damaged", "l9_is_damaged"};

class Doors : public DoorLevel {
protected:
    // Lists what is playing at this moment, so it has to be asked soon after the interaction; the
    // tests run one frame first.
    std::set<std::string> sounds() {
        std::set<std::string> s;
        for (const std::string& n : kDoorSounds)
            if (sounding(n)) s.insert(n);
        return s;
    }
    // Looked up on each call instead of kept, so it stays right after a reload. The result is
    // dereferenced unchecked: the level must hold an object of that name with the component.
    Door& lockedDoor() { return *on<Door>("Locked Door"); }
    Door& otherSide() { return *on<Door>("Door Other Side"); }
};

// The three door flags are copied onto the locked door before the interaction. The sounds must
// match the heard set exactly, and goesThrough decides both the passage and what becomes of the
// key.
struct DoorCase {
    const char* name;
    bool damaged;
    bool canBeOpened;
    bool playOpenSound;
    bool withKey;
    std::set<std::string> heard;
    bool goesThrough;
};

// GoogleTest prints a parameter with this operator, so a failing case shows its name and not its
// raw bytes.
std::ostream& operator<<(std::ostream& os, const DoorCase& c) { return os << c.name; }

class DoorOutcomes : public Doors, public ::testing::WithParamInterface<DoorCase> {};

// Every combination the door tells apart: what it says, and whether the boy comes out at its target
// with the key used up on both sides.
TEST_P(DoorOutcomes, SoundsAndPassage) {
    const DoorCase& c = GetParam();
    Door& door = lockedDoor();
    door.isDamaged = c.damaged;
    door.canBeOpened = c.canBeOpened;
    door.playOpenSound = c.playOpenSound;
    GameObject* key = object("Door Key");
    place(5);
    // The key goes straight into the hand, without a walk to it, so a case depends on the door
    // alone.
    if (c.withKey) hand().pickUp(key);
    door.InteractWith(boy);
    frames(1);
    std::set<std::string> heard = sounds();
    // Folds the two spoken variants into one: {l9_is_damaged, door_damaged} becomes
    // {this_door_is_damaged, door_damaged}, which is what the table lists.
    if (heard.erase("l9_is_damaged")) heard.insert("this_door_is_damaged"); // one of the two, by chance
    EXPECT_EQ(heard, c.heard);
    // The wait gives false when he is not past x 13 within 2 s, or 180 frames. A case that should
    // keep him out therefore runs the full time before it counts as passed.
    ASSERT_TRUE(runUntil([&] { return boyX() > 13; }, 2) == c.goesThrough);
    // An empty key name means that the door asks for no key any more.
    EXPECT_EQ(door.keyName.empty(), c.goesThrough);
    EXPECT_EQ(otherSide().keyName.empty(), c.goesThrough) << "the way back needs no key once it was used";
    EXPECT_EQ(hand().Item() == key, c.withKey && !c.goesThrough) << "a key that opened the door is used up";
}

// The fields are name, damaged, canBeOpened, playOpenSound, withKey, heard and goesThrough. Damage
// comes before the question of the key, and a door that cannot be opened stays shut even with it.
// Without playOpenSound the door's own noises fall away but the spoken line stays. The function at
// the end makes the names part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, DoorOutcomes,
    ::testing::Values(
        DoorCase{"OpensWithTheKey", false, true, true, true, {"door_open"}, true},
        DoorCase{"OpensSilently", false, true, false, true, {}, true},
        DoorCase{"AsksForTheKey", false, true, true, false, {"i_need_a_key", "door_locked"}, false},
        DoorCase{"AsksForTheKeyWithoutLockSound", false, true, false, false, {"i_need_a_key"}, false},
        DoorCase{"LockedForGood", false, false, true, true, {"door_locked"}, false},
        DoorCase{"DamagedSaysSoWithoutTheKey",
                 true,
                 true,
                 true,
                 false,
                 {"this_door_is_damaged", "door_damaged"},
                 false},
        DoorCase{"DamagedAndSilent", true, true, false, true, {"this_door_is_damaged"}, false}),
    [](const ::testing::TestParamInfo<DoorCase>& i) { return std::string(i.param.name); });

TEST_F(Doors, DuringAPresentPastBlendTheDoorDoesNothing) {
    place(5);
    hand().pickUp(object("Door Key"));
    gm->Teleport(false);
    // Makes sure that the blend is really on; otherwise the silence below would prove nothing.
    ASSERT_TRUE(gm->JumpedRecently());
    lockedDoor().InteractWith(boy);
    frames(1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(lockedDoor().keyName, "door_key");
}

TEST_F(Doors, TheDoorsKeyAndReadinessComeBackWithTheCheckpoint) {
    place(5);
    hand().pickUp(object("Door Key"));
    lockedDoor().InteractWith(boy);
    ASSERT_TRUE(runUntil([&] { return boyX() > 13; }, 2));
    // Changed by hand just before the save, so that the record carries a value of its own to look
    // for after the load.
    lockedDoor().ready = false;
    on<LevelController>("LevelController")->Save();
    gc->StartLoading("");
    // Besides waiting, this refreshes the fixture's boy and gm, which pointed into the level that
    // was replaced.
    ASSERT_TRUE(levelReady());
    EXPECT_EQ(lockedDoor().keyName, "");
    EXPECT_FALSE(lockedDoor().ready);
    EXPECT_EQ(otherSide().keyName, "") << "the other side's cleared key is its own record";
}

TEST_F(Doors, TheBasicDoorMatchesTheItemsObjectNameAndIgnoresFreeWill) {
    GameObject& out = GameObject::create("Basic Out");
    // The exit lies 10 units from the door at x 80, so a boy past 89 has gone through and one
    // below 81 has not.
    out.transform().setPosition({90, 2, 0});
    GameObject& g = GameObject::create("Basic Door");
    g.transform().setPosition({80, 2, 0});
    physics::BoxCollider2D& trigger = g.addComponent<physics::BoxCollider2D>();
    trigger.isTrigger = true;
    trigger.size = {1, 2};
    BasicDoor& door = g.addComponent<BasicDoor>();
    door.otherSide = &out.transform();
    // This door holds the object name "Door Key", whereas the level's locked door holds
    // "door_key".
    door.keyName = "Door Key";
    // Gives the fuse the right Key under the wrong object name, so a door that compared the Key
    // would let him in.
    object("Fuse A")->getComponent<Collectable>()->Key("Door Key");
    hand().pickUp(object("Fuse A"));
    place(80);
    tap();
    frames(1);
    EXPECT_TRUE(sounding("i_need_a_key")) << "its Key is the name, but its object name is not";
    EXPECT_LT(boyX(), 81);
    hand().pickUp(object("Door Key"));
    // Takes the boy's free will away before the tap, to show that this door does not ask for it.
    boy->SetSlave(nullptr);
    tap();
    ASSERT_TRUE(runUntil([&] { return boyX() > 89; }, 2)) << "a held boy goes through all the same";
    EXPECT_EQ(door.keyName, "");
    EXPECT_EQ(hand().Item(), nullptr) << "the key is used up";
}

class InternalDoor : public Doors {
protected:
    Door_Internal& door() { return *on<Door_Internal>("Internal Door"); }
    // The entry on track 0 shows the door's movement: time scale 0 is frozen and 1 is running. It
    // can be null, so the first test asserts it before use.
    anim::TrackEntry* opening() { return on<anim::SkeletonAnimation>("Visual")->state()->current(0); }
};

TEST_F(InternalDoor, HoldsTheBoyASecondOpensOnceAndThenIgnoresHim) {
    place(17.5f);
    ASSERT_NE(opening(), nullptr);
    EXPECT_EQ(opening()->timeScale, 0) << "frozen on its first frame until it opens";
    // The checks up to the time scale come before a frame is run, as the door does these steps
    // within the call. Only the sound is given a frame.
    door().InteractWith(boy);
    EXPECT_FALSE(boy->HasFreeWill());
    EXPECT_TRUE(door().open);
    EXPECT_FALSE(door().ready);
    EXPECT_FALSE(object("Internal Blocker")->activeSelf());
    EXPECT_EQ(opening()->timeScale, 1);
    frames(1);
    EXPECT_TRUE(sounding("door_open"));
    // The hold lasts one second; 1.1 s leaves about nine frames to spare.
    ASSERT_TRUE(runUntil([&] { return boy->HasFreeWill(); }, 1.1f));
    EXPECT_NEAR(boyX(), 17.5f, 0.1f) << "he stays where he is";
    door().InteractWith(boy);
    EXPECT_TRUE(boy->HasFreeWill()) << "an open door ignores him";
}

TEST_F(InternalDoor, DamagedWithoutTheKeyItAsksForTheKeyAndStillHoldsHim) {
    // Here the missing key outweighs the damage, the reverse of the plain door in the table above,
    // which reports the damage first.
    door().isDamaged = true;
    door().keyName = "door_key";
    place(17.5f);
    door().InteractWith(boy);
    frames(1);
    // He is held even though the door stays shut and its blocker stays up.
    EXPECT_FALSE(boy->HasFreeWill());
    EXPECT_EQ(sounds(), (std::set<std::string>{"i_need_a_key", "door_locked"}));
    EXPECT_FALSE(door().open);
    EXPECT_TRUE(object("Internal Blocker")->activeSelf());
}

TEST_F(InternalDoor, ForceOpenRepeatsItsSteps) {
    door().forceOpen();
    frames(1);
    EXPECT_TRUE(door().open);
    EXPECT_FALSE(object("Internal Blocker")->activeSelf());
    ASSERT_TRUE(sounding("door_open"));
    // Waits for the first sound to run out, as the check after the second call could otherwise be
    // met by the sound still playing from the first.
    ASSERT_TRUE(runUntil([&] { return !sounding("door_open"); }, 1));
    door().forceOpen();
    frames(1);
    EXPECT_TRUE(sounding("door_open"));
}

TEST_F(Doors, TheLeverIsMountedNotReadyTurnsAndThenTheDoorIsOpen) {
    MegaDoor& door = *on<MegaDoor>("Lever Door");
    GameObject* lever = object("Lever");
    place(52);
    door.InteractWith(boy);
    EXPECT_TRUE(door.ready) << "without the lever nothing happens";
    ASSERT_TRUE(pickUp("Lever"));
    // Fetching the lever took the boy away from the door, so he is put back beside it.
    place(52.5f);
    door.InteractWith(boy);
    EXPECT_FALSE(door.ready);
    EXPECT_EQ(hand().Item(), nullptr);
    EXPECT_EQ(lever->transform().parent(), &door.transform());
    EXPECT_EQ(lever->layer(), 12);
    EXPECT_EQ(lever->tag(), "Untagged");
    // A kinematic body is not moved by gravity, so the lever stays where the door holds it.
    EXPECT_TRUE(lever->getComponent<physics::Body2D>()->isKinematic());
    EXPECT_FALSE(lever->getComponent<Collectable>()->Ready()) << "the mounted lever cannot be picked off";
    EXPECT_TRUE(on<anim::Animator>("Door Anim")->getBool("Opened"));
    const float mountedAt = lever->transform().localEulerZ();
    frames(Fps / 2);
    // At 90 frames a second, 45 frames are half a second and so 45 degrees, with 3 degrees or
    // about three frames of slack. The wrap keeps the difference positive across a full turn: from
    // 350 to 35 gives -315, which becomes 45.
    EXPECT_NEAR(math::repeat(lever->transform().localEulerZ() - mountedAt, 360.0f), 45, 3)
        << "90 degrees a second";
    EXPECT_TRUE(on<physics::BoxCollider2D>("Bar")->enabled());
    // Together with the first half this makes 92 frames, two more than the full second, and only
    // then is the bar off.
    frames(Fps / 2 + 2);
    EXPECT_FALSE(on<physics::BoxCollider2D>("Bar")->enabled());
    EXPECT_EQ(object("Door Anim")->layer(), 11);
    tap();
    frames(Fps);
    EXPECT_EQ(hand().Item(), nullptr) << "interacting beside the door leaves the lever in it";
    EXPECT_EQ(lever->transform().parent(), &door.transform());
}

TEST_F(Doors, ATeleportPairCarriesTheBoyBothWaysOnceTheBlendHasSettled) {
    gm->Teleport(false);
    place(24);
    EXPECT_LT(boyX(), 25) << "no passage while the present/past blend moves";
    gm->Teleport(false);
    ASSERT_TRUE(runUntil([&] { return !gm->JumpedRecently() && !gm->isTeleporting(); }, 5));
    // The trigger near x 24 leads to 42 and the one near 40 leads back to 26, so he comes out two
    // units beside a trigger on either side.
    place(24);
    ASSERT_TRUE(runUntil([&] { return boyX() > 41; }, 2));
    // A third of a second is time enough for an unwanted trip back to show.
    frames(30);
    EXPECT_NEAR(boyX(), 42, 0.3f) << "landing beside the other trigger does not send him back";
    place(40);
    ASSERT_TRUE(runUntil([&] { return boyX() < 27; }, 2));
    EXPECT_NEAR(boyX(), 26, 0.3f);
}

TEST_F(Doors, TheCooldownDropEndsTheWaitAndGoes) {
    // Puts the manager into its wait by hand, so that only the drop at x 45 has to be reached to
    // end it.
    gm->canTeleport = false;
    place(45);
    EXPECT_TRUE(gm->canTeleportNow());
    EXPECT_FALSE(object("Cooldown Drop")->activeSelf());
}

TEST_F(Doors, TheCooldownDropFindsTheControllerAboveAChildColliderAndSkipsWithoutOne) {
    TeleportCooldownDrop& drop = *on<TeleportCooldownDrop>("Cooldown Drop");
    GameObject& feet = GameObject::create("Feet");
    // The child and the stray below both carry the accepted tag, so the difference between them is
    // whether a controller sits above.
    feet.setTag("Player");
    feet.transform().setParent(&boy->transform(), false);
    physics::BoxCollider2D& child = feet.addComponent<physics::BoxCollider2D>();
    frames(1);
    gm->canTeleport = false;
    drop.onTriggerEnter(child);
    EXPECT_TRUE(gm->canTeleportNow()) << "the controller sits on the body's object, above the collider";
    EXPECT_FALSE(drop.gameObject().activeSelf());

    // The drop switched itself off after its first use and has to be on again for the second half.
    // The jump is already allowed by then, so only the drop's active state can show whether it
    // acted.
    drop.gameObject().setActive(true);
    GameObject& stray = GameObject::create("Stray");
    stray.setTag("Player");
    physics::BoxCollider2D& alone = stray.addComponent<physics::BoxCollider2D>();
    frames(1);
    drop.onTriggerEnter(alone);
    EXPECT_TRUE(drop.gameObject().activeSelf()) << "no controller: nothing happens";
}

TEST_F(Doors, TheSimplestTeleportMovesTheWholeRigOfAChildCollider) {
    GameObject& crate = GameObject::create("Crate");
    crate.transform().setPosition({47, 8, 0});
    crate.addComponent<physics::Body2D>();
    GameObject& side = GameObject::create("Side");
    side.transform().setParent(&crate.transform(), false);
    side.transform().setLocalPosition({0.5f, 0, 0});
    side.addComponent<physics::BoxCollider2D>();
    // Let go at height 8, the crate cannot fall its way to above 11, so getting there means that
    // the teleport moved it.
    ASSERT_TRUE(runUntil([&] { return crate.transform().position().y > 11; }, 2));
    EXPECT_NEAR(crate.transform().position().x, 47, 0.01f);
    EXPECT_NEAR(side.transform().localPosition().x, 0.5f, 1e-4f) << "the child stays on its rig";
}

// The whole way: the key opens the locked door, the teleport carries the boy on, both fuses go in,
// the panel's tiles are turned by clicks, and the powered box survives a death and reload.
TEST_F(Doors, KeyDoorTeleportFuseBoxAndItStaysPoweredAfterADeath) {
    ASSERT_TRUE(pickUp("Door Key"));
    place(5);
    tap();
    ASSERT_TRUE(runUntil([&] { return boyX() > 13; }, 2)) << "through the locked door";
    // A used key is not destroyed but moved to x -1000, so it can still be found by name.
    EXPECT_EQ(object("Door Key")->transform().position().x, -1000) << "the key is used up";
    // Set by hand so that a wait left over from earlier does not get in the way of the passage.
    gm->canTeleport = true;
    place(24);
    ASSERT_TRUE(runUntil([&] { return boyX() > 41; }, 2)) << "through the teleport";

    MiniGame& box = *on<MiniGame>("Fuse Box");
    for (const char* fuse : {"Fuse A", "Fuse B"}) {
        ASSERT_TRUE(pickUp(fuse));
        place(62);
        tap();
        // The next fuse may only be fetched once this one has left the hand and the boy can move
        // again.
        ASSERT_TRUE(runUntil([&] { return hand().Item() == nullptr && boy->HasFreeWill(); }, 2));
    }
    EXPECT_EQ(box.FusesIn(), 2);
    EXPECT_TRUE(object("Fuse 1")->activeSelf());
    tap();
    ASSERT_TRUE(runUntil([&] { return box.incontact; }, 1)) << "the panel opens";
    render::Camera* cam = on<render::Camera>("Present Camera");
    for (const engine::Ref<MiniGameElement>& part : box.parts) {
        // A tile that is already right is not clicked, as one more turn would spoil it. Four
        // clicks are the limit, so a tile that does not come right shows up in the power check and
        // not as an endless loop.
        for (int i = 0; i < 4 && !part->check(); ++i) {
            const Vector3 at = cam->worldToScreenPoint(part->transform().position());
            // The pointer is moved before the button goes down, so that the press lands on this
            // tile.
            input::InputSystem::current()->push(input::InputEvent::mouseMove({at.x, at.y}));
            input::InputSystem::current()->push(input::InputEvent::mouseDown(0));
            frames(1);
            EXPECT_EQ(box.curx, part->pos.x) << "the click selects the tile";
            // Press and release get a frame of their own, so the next round counts as a new click.
            input::InputSystem::current()->push(input::InputEvent::mouseUp(0));
            frames(1);
        }
    }
    EXPECT_TRUE(box.power);
    EXPECT_TRUE(object("Power Ready")->activeSelf());
    tap();
    ASSERT_TRUE(runUntil([&] { return boy->HasFreeWill(); }, 1)) << "the panel closes";
    place(66);
    boy->Death();
    // Waits for the reload to begin first. The old level would still satisfy levelReady, which
    // could then return before anything was loaded.
    ASSERT_TRUE(runUntil([&] { return gc->prepare; }, 10));
    ASSERT_TRUE(levelReady());
    // The earlier box reference belongs to the level that is gone, so the box is looked up again.
    MiniGame& again = *on<MiniGame>("Fuse Box");
    EXPECT_TRUE(again.power) << "still powered after the reload";
    // The count was 2 with both fuses in; the powered box reads 3 after the reload.
    EXPECT_EQ(again.FusesIn(), 3);
    EXPECT_TRUE(object("Power Ready")->activeSelf());
    EXPECT_FALSE(object("No Power")->activeSelf());
    for (const engine::Ref<MiniGameElement>& part : again.parts) {
        EXPECT_TRUE(part->check());
        // The tiles come back solved and locked, so further clicks cannot undo the power.
        EXPECT_FALSE(part->turnable);
    }
}

} // namespace
