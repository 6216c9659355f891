/*
 * Plays a fuse box puzzle, and the keyed lid that leads to it, through the door test level. Fuses
 * carried in the hand go in by InteractWith, tiles are turned in a panel, and the box gains power
 * once enough fuses are in and the tiles are right. FuseBox holds the shared helpers,
 * FuseBoxReload repeats a save and load at several stages of the repair, and Lid builds on the
 * same helpers because its use passes on to the box once both keys are in. Uses take time, so the
 * helpers place the boy, start the use and run frames until a condition holds.
 */
#include "game/Scripts/Doors/DoorTestScene.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Porting/Scripts/MiniGame/MiniGameClickHandler.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/world/MiniGame.h"
#include "game/world/MiniGameBlockerStreet.h"
#include "game/world/MiniGameElement.h"

#include <ostream>

using namespace engine;
using namespace Veskal;
using doortest::Fps;

namespace {

class FuseBox : public doortest::DoorLevel {
protected:
    // Looked up by name on each call, so a test can go on using box() after reload() without
    // holding a reference from before the load.
    MiniGame& box() { return *on<MiniGame>("Fuse Box"); }
    MiniGameElement& tile(int i) { return *box().parts[static_cast<std::size_t>(i)]; }
    bool shown(const std::string& name) { return object(name)->activeSelf(); }
    // Picks the fuse up and puts it in; waits until the boy is free again.
    void insert(const std::string& fuse) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(pickUp(fuse));
        place(62);
        box().InteractWith(boy);
        ASSERT_TRUE(runUntil([&] { return boy->HasFreeWill(); }, 1));
    }
    // Only the tiles are put right here. The tests follow it with the remaining fuses or with a
    // CheckCompletion() call to bring the power on.
    void solveTiles() {
        for (const Ref<MiniGameElement>& part : box().parts) part->Solve();
    }
    // The boy's hand must be empty: with a fuse in it the same use would insert the fuse and the
    // panel would stay closed.
    void openPanel() {
        place(62);
        box().InteractWith(boy);
        ASSERT_TRUE(runUntil([&] { return box().incontact; }, 1));
    }
    // The save has to come before the load, since the state that the loaded level shows is the one
    // recorded here.
    void reload() {
        on<LevelController>("LevelController")->Save();
        gc->StartLoading("");
        ASSERT_TRUE(levelReady());
    }
    // The move goes in ahead of the press so that the press lands on the target, and press and
    // release fall in separate frames so that each can be seen.
    void click(const Transform& at) {
        const Vector3 p = on<render::Camera>("Present Camera")->worldToScreenPoint(at.position());
        input::InputSystem::current()->push(input::InputEvent::mouseMove({p.x, p.y}));
        input::InputSystem::current()->push(input::InputEvent::mouseDown(0));
        frames(1);
        input::InputSystem::current()->push(input::InputEvent::mouseUp(0));
        frames(1);
    }
    Porting::VirtualJoystick& stick() { return *boy->inputManager->joystick; }
};

// Angles are rounded to the nearest quarter and then wrapped: 359.9 rounds to four quarters, which
// is 0, and 89.5 gives 1 where cutting off the fraction would give 0. Negative angles wrap upward,
// so -90 is the same as 270 and gives 3.
TEST(MiniGameElementQuarters, AnglesAreQuarterTurnsModuloFour) {
    for (auto [degrees, quarter] : {std::pair{0.0f, 0},
                                    {90.0f, 1},
                                    {-90.0f, 3},
                                    {270.0f, 3},
                                    {360.0f, 0},
                                    {359.9f, 0},
                                    {450.0f, 1},
                                    {-180.0f, 2},
                                    {89.5f, 1}})
        EXPECT_EQ(MiniGameElement::QuarterOf(degrees), quarter) << degrees;
}

TEST_F(FuseBox, TilesStartOffTurnAQuarterAndOneEightyCountsBothWays) {
    for (int i = 0; i < 3; ++i) {
        // Adding 4 keeps the difference from going negative before the remainder is taken: solved
        // at 0 and standing at 3 gives (0 - 3 + 4) % 4 = 1.
        const int off = (tile(i).SolvedQuarter() - tile(i).Quarter() + 4) % 4;
        EXPECT_TRUE(off == 1 || off == 2) << "tile " << i << " starts " << off << " quarters off";
    }
    EXPECT_EQ(tile(2).z, 180);
    MiniGameElement& both = tile(1);
    ASSERT_TRUE(both.oneEighty);
    int rightCount = 0;
    // Four turns make a full circle, so check() is asked once at each quarter and the tile ends
    // where it began. A clockwise turn is one quarter less, written as + 3 to stay in range: from
    // 0 it goes to 3.
    for (int i = 0; i < 4; ++i) {
        const int before = both.Quarter();
        ASSERT_TRUE(both.Turn());
        EXPECT_EQ(both.Quarter(), (before + 3) % 4) << "a quarter turn clockwise, wrapping below 0";
        rightCount += both.check() ? 1 : 0;
    }
    EXPECT_EQ(rightCount, 2) << "right at its placed angle and half a turn from it";
    EXPECT_TRUE(tile(3).check()) << "a tile that does not count is always right";
}

// Turn() reports false on a frozen tile, so a caller can tell a refused turn from one that was
// made.
TEST_F(FuseBox, FreezeStopsEveryTileAndMarksTheOnesThatCount) {
    for (const Ref<MiniGameElement>& part : box().parts) part->Freeze();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(tile(i).turnable) << "tile " << i;
        EXPECT_FALSE(tile(i).Turn());
    }
    EXPECT_EQ(tile(0).spr->spriteName(), "Square");
}

TEST_F(FuseBox, AFuseGoesInTheBoyIsHeldThenFreedAndTheForcedReturnLetsGo) {
    // The count before the use is the baseline: the level may have listeners of its own, so only
    // the change of one and the return to this number are checked.
    const std::size_t listeners = gm->onTPBack.size();
    ASSERT_TRUE(pickUp("Fuse A"));
    place(62);
    box().InteractWith(boy);
    EXPECT_EQ(box().FusesIn(), 1);
    EXPECT_TRUE(shown("Fuse 0"));
    EXPECT_FALSE(shown("Fuse 1"));
    EXPECT_FALSE(boy->HasFreeWill());
    EXPECT_EQ(gm->onTPBack.size(), listeners + 1);
    frames(Fps / 2);
    EXPECT_FALSE(box().incontact) << "holding a fuse inserts it and does not open the panel";
    ASSERT_TRUE(runUntil([&] { return boy->HasFreeWill(); }, 0.2f));
    EXPECT_EQ(hand().Item(), nullptr);
    EXPECT_EQ(object("Fuse A")->transform().position().x, -1000);
    EXPECT_EQ(gm->onTPBack.size(), listeners) << "the box stops listening once the boy is free";
    // With a null target the boy is held by something other than the box. If the box were still
    // listening, the event would wrongly free him.
    boy->SetSlave(nullptr);
    gm->onTPBack.invoke();
    EXPECT_FALSE(boy->HasFreeWill()) << "a later time jump leaves a boy that a script holds alone";
}

TEST_F(FuseBox, TheDelayedConsumptionTakesOnlyTheInsertedFuse) {
    ASSERT_TRUE(pickUp("Fuse A"));
    place(62);
    box().InteractWith(boy);
    // The hand changes its item while the consumption of the first fuse is still pending. The
    // delayed step must compare what it finds in the hand with what was inserted, or Fuse B would
    // vanish.
    hand().pickUp(object("Fuse B"));
    frames(Fps);
    EXPECT_EQ(hand().Item(), object("Fuse B"));
}

TEST_F(FuseBox, MoreFusesThanTheListShowsNothingBeyondIt) {
    // The level has two fuse pictures, so a third fuse would index past the end of their list. The
    // tiles stay unsolved here, so the 3 at the end is a plain count of insertions and not the
    // extra one that a powered box adds.
    box().fusesNeeded = 3;
    insert("Fuse A");
    insert("Fuse B");
    // Giving the lid key the key name "fuse" makes the box accept it as a third fuse.
    object("Lid Key A")->getComponent<Collectable>()->Key("fuse");
    insert("Lid Key A");
    EXPECT_EQ(box().FusesIn(), 3);
    EXPECT_TRUE(shown("Fuse 0") && shown("Fuse 1"));
}

TEST_F(FuseBox, TheLastFuseWithEveryTileRightPowersTheBoxAtOnce) {
    solveTiles();
    insert("Fuse A");
    EXPECT_FALSE(box().power);
    ASSERT_TRUE(pickUp("Fuse B"));
    place(62);
    // InteractWith is called directly instead of through insert(), because the power must be there
    // before a single frame has run.
    box().InteractWith(boy);
    EXPECT_TRUE(box().power);
    // Two fuses went in, and powering up adds one: 2 + 1 = 3, which no longer equals the number
    // needed.
    EXPECT_EQ(box().FusesIn(), 3) << "one more than needed, so the test never passes again";
    EXPECT_TRUE(shown("Power Ready"));
    EXPECT_FALSE(shown("No Power"));
    EXPECT_TRUE(on<MultiAudioEventEmitter>("On")->isPlaying);
    anim::TrackEntry* scope = on<anim::SkeletonAnimation>("Scope")->state()->current(0);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->animation().name, "On");
    EXPECT_TRUE(scope->loop);
}

TEST_F(FuseBox, ThePanelOpensClearsAFrozenStickTurnsByThrowAndClosesByInteract) {
    const std::size_t listeners = gm->onTPBack.size();
    // The deflection is set before the panel opens, so that opening it is what has to clear the
    // value.
    stick().joystickInput = {0.8f, 0};
    openPanel();
    EXPECT_FALSE(box().ready);
    EXPECT_FALSE(stick().shouldShow);
    EXPECT_EQ(stick().joystickInput.x, 0) << "a deflection frozen by the hidden stick would count forever";
    EXPECT_NEAR(object("Panel")->transform().position().x, 62, 1e-4f);
    // Column 0 and row 0 select tile 0, so the throw press below must turn that tile and bring the
    // cursor over it.
    box().curx = 0;
    box().cury = 0;
    const int before = tile(0).Quarter();
    boy->inputManager->TapThisFrame(&InputManager::isThrowing);
    frames(1);
    EXPECT_EQ(tile(0).Quarter(), (before + 3) % 4);
    EXPECT_TRUE(on<MultiAudioEventEmitter>("Tick")->isPlaying);
    EXPECT_NEAR(object("Cursor")->transform().position().x, tile(0).transform().position().x, 1e-4f);
    frames(2);
    tap();
    EXPECT_FALSE(box().incontact);
    EXPECT_TRUE(stick().shouldShow);
    EXPECT_NEAR(object("Panel")->transform().position().y, 40, 1e-4f) << "parked again";
    EXPECT_EQ(gm->onTPBack.size(), listeners);
    // Closing by the player's own press hands control back with a short delay, unlike a forced
    // return, which the next test expects to take effect at once.
    ASSERT_TRUE(runUntil([&] { return box().ready && boy->HasFreeWill(); }, 0.2f));
}

// No frame runs between the event and the checks: the listener itself must free the boy, park the
// panel and make the box ready again, without leaving it to a later update.
TEST_F(FuseBox, AForcedReturnWhileThePanelIsOpenReleasesTheBoyAndClosesIt) {
    openPanel();
    gm->onTPBack.invoke();
    EXPECT_TRUE(boy->HasFreeWill());
    EXPECT_FALSE(box().incontact);
    EXPECT_TRUE(box().ready);
    EXPECT_NEAR(object("Panel")->transform().position().y, 40, 1e-4f);
}

TEST_F(FuseBox, TapsDoNothingUntilTheCameraIsKnown) {
    // The level's own click handler is switched off so that only the fresh one can answer the
    // clicks.
    object("Taps")->setActive(false);
    GameObject& g = GameObject::create("Fresh Taps");
    g.addComponent<Porting::MiniGameClickHandler>().miniGameManager = &box();
    openPanel();
    const int before = tile(0).Quarter();
    click(tile(0).transform());
    EXPECT_EQ(tile(0).Quarter(), before);
    // The fresh handler needs time before it knows the camera. The same click that was ignored
    // above then turns the tile.
    frames(2 * Fps);
    click(tile(0).transform());
    EXPECT_EQ(tile(0).Quarter(), (before + 3) % 4);
}

enum class Stage { Empty, OneFuse, AllFuses, Powered };

// One checkpoint stage and what the box must show after the load. The powered case expects 3 for
// fusesIn because powering up counts one beyond the two real fuses.
struct Reload {
    const char* name;
    Stage stage;
    int fusesIn;
    bool fuse0, fuse1, powered;
};

// Lets the test framework print a case by its name. It has to stay in the namespace of Reload to
// be found by argument lookup.
std::ostream& operator<<(std::ostream& os, const Reload& r) { return os << r.name; }

class FuseBoxReload : public FuseBox, public ::testing::WithParamInterface<Reload> {};

// A checkpoint at each stage of the repair comes back as it was, and the box can still be finished.
TEST_P(FuseBoxReload, ComesBackAtItsStageAndCanBeFinished) {
    const Reload& r = GetParam();
    // The tiles come first, so that the second fuse finds them right and powers the box. In the
    // AllFuses case they stay off, which leaves both fuses in without power.
    if (r.stage == Stage::Powered) solveTiles();
    if (r.stage != Stage::Empty) insert("Fuse A");
    if (r.stage == Stage::AllFuses || r.stage == Stage::Powered) insert("Fuse B");
    ASSERT_EQ(box().power, r.stage == Stage::Powered);
    // The line keeps its own record: a checkpoint taken while it plays resumes it.
    ASSERT_TRUE(runUntil([&] { return !on<MultiAudioEventEmitter>("On")->isPlaying; }, 3));
    reload();
    EXPECT_EQ(box().FusesIn(), r.fusesIn);
    EXPECT_EQ(shown("Fuse 0"), r.fuse0);
    EXPECT_EQ(shown("Fuse 1"), r.fuse1);
    EXPECT_EQ(box().power, r.powered);
    EXPECT_EQ(shown("Power Ready"), r.powered);
    EXPECT_EQ(shown("No Power"), !r.powered);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tile(i).turnable, !r.powered);
    if (r.powered) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(tile(i).Quarter(), tile(i).SolvedQuarter());
        EXPECT_FALSE(on<MultiAudioEventEmitter>("On")->isPlaying) << "no line on a reload";
        return;
    }
    // Adds only the fuses that the checkpoint lacked: both for Empty, Fuse B alone for OneFuse and
    // none for AllFuses.
    if (r.fusesIn < 1) insert("Fuse A");
    if (r.fusesIn < 2) insert("Fuse B");
    solveTiles();
    // The tiles were put right after the last fuse, so no insertion is left to trigger the check
    // and it is asked for here.
    box().CheckCompletion();
    EXPECT_TRUE(box().power);
}

// The last argument names each case by its stage; such names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Stages, FuseBoxReload,
                         ::testing::Values(Reload{"Empty", Stage::Empty, 0, false, false, false},
                                           Reload{"OneFuse", Stage::OneFuse, 1, true, false, false},
                                           Reload{"AllFuses", Stage::AllFuses, 2, true, true, false},
                                           Reload{"Powered", Stage::Powered, 3, true, true, true}),
                         [](const ::testing::TestParamInfo<Reload>& i) { return std::string(i.param.name); });

class Lid : public FuseBox {
protected:
    MiniGameBlockerStreet& lid() { return *on<MiniGameBlockerStreet>("Lid"); }
    void putKey(const std::string& key) {
        ASSERT_TRUE(pickUp(key));
        place(76);
        lid().InteractWith(boy);
        ASSERT_TRUE(runUntil([&] { return boy->HasFreeWill(); }, 1));
    }
    // Looks in the checkpoint file for the lid's record with both keys. The match is on exact
    // text, so field order and spacing count, and the backslashes are there because the record is
    // a string inside JSON. A missing file reads as empty and gives false.
    bool lidSaidAllIn() {
        const std::string c = io::readText(io::join(io::persistentDataPath(), "T_Doors_c")).value_or("");
        return c.find(R"({\"done\":true,\"keysEaten\":2})") != std::string::npos;
    }
};

TEST_F(Lid, TwoKeysWithACheckpointBetweenThemOpenItAndThenItUsesTheBox) {
    putKey("Lid Key A");
    EXPECT_EQ(lid().keysEaten, 1);
    EXPECT_TRUE(shown("Key Shown"));
    EXPECT_FALSE(lidSaidAllIn());
    reload();
    EXPECT_EQ(lid().keysEaten, 1) << "the first key stays in";
    EXPECT_TRUE(shown("Key Shown"));
    putKey("Lid Key B");
    EXPECT_EQ(lid().keysEaten, 2);
    EXPECT_TRUE(lidSaidAllIn()) << "a checkpoint once all keys are in";
    // The hand is empty by now and both keys are in, so this use no longer concerns the lid
    // itself.
    lid().InteractWith(boy);
    EXPECT_TRUE(on<MultiAudioEventEmitter>("Two Keys Line")->isPlaying);
    EXPECT_FALSE(box().ready) << "the use went on to the box, whose panel opens";
    ASSERT_TRUE(runUntil([&] { return box().incontact; }, 1));
    ASSERT_TRUE(runUntil([&] { return on<MultiAudioEventEmitter>("Fuse Box Line")->isPlaying; }, 3))
        << "with no fuse in the box, the follow-up line comes after";
}

TEST_F(Lid, ARecordWithoutTheKeyCountLoadsByItsDoneFlag) {
    LevelController& lc = *on<LevelController>("LevelController");
    lc.Save();
    auto load = [&](const std::string& record) {
        // The two lists run in parallel: the record at an index belongs to the address at the same
        // index, so only the lid's entry is replaced.
        for (std::size_t i = 0; i < lc.addr.List.size(); ++i)
            if (lc.addr.List[i] == lid().filePath) lc.cont.List[i] = record;
        // Load() takes no argument, so the controller that holds the edited record has to be set
        // before it is called.
        LevelObject::SetLevelController(&lc);
        lid().Load();
    };
    load(R"({"done":false})");
    EXPECT_EQ(lid().keysEaten, 0);
    EXPECT_FALSE(shown("Key Shown"));
    // Without a key count, done stands for both keys, so the lid loads with 2. The record above
    // with done false loads with 0.
    load(R"({"done":true})");
    EXPECT_EQ(lid().keysEaten, 2);
    EXPECT_TRUE(shown("Key Shown"));
    EXPECT_TRUE(lid().onnokey && lid().on2k) << "both one-time lines count as said";
}

TEST_F(Lid, WithoutAKeyTheBoyLooksAtTheLidUntilHePressesInteract) {
    place(76);
    lid().InteractWith(boy);
    EXPECT_TRUE(on<MultiAudioEventEmitter>("No Key Line")->isPlaying);
    EXPECT_FALSE(boy->HasFreeWill());
    ASSERT_TRUE(runUntil([&] { return lid().incontact; }, 1));
    EXPECT_NEAR(object("Lid Panel")->transform().position().y, 2, 1e-4f);
    frames(2);
    tap();
    EXPECT_FALSE(lid().incontact);
    // The boy is free at once, while the lid becomes ready for another use only after a short
    // delay, awaited below.
    EXPECT_TRUE(boy->HasFreeWill());
    EXPECT_NEAR(object("Lid Panel")->transform().position().y, 45, 1e-4f);
    ASSERT_TRUE(runUntil([&] { return lid().ready; }, 0.6f));
}

} // namespace
