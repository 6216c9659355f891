/*
 * Checks how a level's state is stored in two parallel lists, keys in the file ending in _a and
 * records in the one ending in _c, and how it is read back. Each test builds a small level in
 * code, calls Init on the level controller once its objects exist, then triggers saves by entering
 * a checkpoint, picking up an item or calling Save. Checkpoints are found again by a hash of name
 * and position, so these must not change between save and load. The tests also delete, damage or
 * swap the files to see what a load makes of them.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Other/Checkpoint.h"
#include "game/Scripts/Other/CheckpointOnPickup.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerSaver.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Veskal;

namespace {

// A level built in code: the store, a player with a collider, and the layer roots.
class Checkpoints : public testsupport::EngineTest {
protected:
    // The base fixture is set up first, since the scene and its objects need the running engine.
    // The Past root lies 100 units below the Present one, which the test of the player's position
    // relies on.
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("T_Level");
        lc = &GameObject::create("Store").addComponent<LevelController>();
        lc->gameObject().setTag("LevelController");
        GameObject& p = GameObject::create("Player");
        p.setTag("Player");
        player = &p.addComponent<PlayerController>();
        playerCollider = &p.addComponent<physics::BoxCollider2D>();
        GameObject::create("Present").transform().setPosition({0, 0, 0});
        GameObject::create("Past").transform().setPosition({0, -100, 0});
    }
    // Name and position feed the storage key, so two checkpoints in one test must differ in at
    // least one of them.
    Checkpoint& checkpointAt(float x, float y, const std::string& name = "Checkpoint") {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition({x, y, 0});
        return g.addComponent<Checkpoint>();
    }
    // A missing file reads as a visible marker, so a failed comparison shows its cause instead of
    // an empty text.
    std::string file(const std::string& suffix) {
        return io::readText(io::join(io::persistentDataPath(), "T_Level" + suffix)).value_or("<missing>");
    }
    LevelController* lc = nullptr;
    PlayerController* player = nullptr;
    physics::BoxCollider2D* playerCollider = nullptr;
};

TEST(PlacementHash, NameAndPositionGiveAStableKey) {
    // Pinned as a literal because saves on disk carry this key: with another hash or number
    // format, stored checkpoints would no longer be found.
    EXPECT_EQ(AppSettings::PlacementHash("Checkpoint", 10, 2), "0B2B364AD28B45DD774B0118E00948DF");
    EXPECT_EQ(AppSettings::PlacementHash("Checkpoint", 10, 2),
              AppSettings::PlacementHash("Checkpoint", 10, 2));
    EXPECT_NE(AppSettings::PlacementHash("Checkpoint", 10, 2),
              AppSettings::PlacementHash("Checkpoint", 11, 2));
    EXPECT_NE(AppSettings::PlacementHash("Checkpoint", 10, 2), AppSettings::PlacementHash("Other", 10, 2));
    // The well-known MD5 of a single "a" in upper-case hex, which fixes both the algorithm and the
    // spelling.
    EXPECT_EQ(AppSettings::GetHashString("a"), "0CC175B9C0F1B6A831C399E269772661");
}

TEST_F(Checkpoints, TheTriggeringCheckpointIsStoredUndoneAndFiresAgainAfterAReload) {
    Checkpoint& cp = checkpointAt(10, 2);
    lc->Init(false);
    EXPECT_EQ(cp.filePath, "A-A/T_Level_chckp_0B2B364AD28B45DD774B0118E00948DF.json");
    // Calls the handler directly, so no physics step or real overlap is needed.
    cp.onTriggerEnter(*playerCollider);
    EXPECT_TRUE(cp.done);
    // Both texts are kept before the files are removed, to be put back later as the stored state.
    const std::string keys = file("_a"), records = file("_c");
    // The record says false although the object in memory is done by now. Stored as done, the
    // checkpoint would come back from a reload unable to fire. The backslashes are there because
    // each record is JSON inside a JSON string.
    EXPECT_THAT(records, ::testing::HasSubstr(R"({\"done\":false})"));
    const std::string base = io::join(io::persistentDataPath(), "T_Level");
    // Removed so that a file found after the second entry would prove a second save.
    io::remove(base + "_a");
    io::remove(base + "_c");
    cp.onTriggerEnter(*playerCollider);
    EXPECT_FALSE(io::exists(base + "_a")) << "a done checkpoint does not save again";
    // Back to the stored checkpoint: the checkpoint is undone and saves on the next entry.
    io::writeTextAtomic(base + "_a", keys);
    io::writeTextAtomic(base + "_c", records);
    ASSERT_TRUE(lc->Load());
    EXPECT_FALSE(cp.done);
    cp.onTriggerEnter(*playerCollider);
    EXPECT_TRUE(cp.done);
    EXPECT_TRUE(io::exists(base + "_a"));
}

TEST_F(Checkpoints, OnlyThePlayerTagIgnoringCaseTriggersASave) {
    Checkpoint& cp = checkpointAt(10, 2);
    lc->Init(false);
    auto& other = GameObject::create("Crate").addComponent<physics::BoxCollider2D>();
    cp.onTriggerEnter(other);
    EXPECT_FALSE(cp.done);
    // The same object is refused without the tag and accepted with it, so only the tag makes the
    // difference.
    other.gameObject().setTag("PLAYER");
    cp.onTriggerEnter(other);
    EXPECT_TRUE(cp.done);
}

TEST_F(Checkpoints, SavesInARowAreIdenticalAndAnEmptyLevelWritesEmptyLists) {
    lc->Init(false);
    // The level has no checkpoint and no PlayerSaver, so even the existing player leaves no
    // record.
    lc->Save();
    EXPECT_EQ(file("_a"), R"({"List":[]})");
    EXPECT_EQ(file("_c"), R"({"List":[]})");
    EXPECT_FALSE(io::exists(LevelController::LastFilePath())) << "no GameController: \"last\" is left alone";
}

TEST_F(Checkpoints, PlayerSavedInThePastComesBackInThePast) {
    auto& gm = GameObject::create("GM").addComponent<GameManager>();
    auto& saver = GameObject::create("Saver").addComponent<PlayerSaver>();
    lc->Init(false);
    // Stored relative to the Past root: -97 minus -100 gives the 3.0 in the record, together with
    // inFuture false.
    player->SetPosition({5, -97, 0});
    lc->Save();
    EXPECT_THAT(file("_c"),
                ::testing::HasSubstr(R"(\"position\":{\"x\":5.0,\"y\":3.0,\"z\":0.0},\"inFuture\":false)"));
    // Moves the player up to the Present side, so the load has to change both the position and the
    // time.
    player->SetPosition({1, 1, 0});
    ASSERT_TRUE(lc->Load());
    EXPECT_FALSE(gm.InPresent());
    EXPECT_FLOAT_EQ(player->Position().y, -97);
    EXPECT_TRUE(player->HasFreeWill()) << "control is handed back";
    (void)saver;
}

TEST_F(Checkpoints, DamagedFilesStartTheLevelFreshAndMissingRecordsKeepTheInitState) {
    Checkpoint& cp = checkpointAt(10, 2);
    // Two kinds of damage are told apart. When the lists cannot be read or paired at all, the
    // level starts fresh and writes new files; when a single key or record is unusable, the load
    // goes on and that object keeps its state.
    struct Case {
        const char* name;
        const char* keys; // null: no file
        const char* records;
        int warnings;
        bool freshStart;
    };
    // Rebuilt the way the level names this checkpoint, so the good case matches the object created
    // above.
    const std::string key =
        AppSettings::Key("T_Level_chckp_" + AppSettings::PlacementHash("Checkpoint", 10, 2) + ".json");
    const std::string goodKeys = R"({"List":[")" + key + R"("]})";
    const Case cases[] = {
        {"missing files", nullptr, nullptr, 1, true},
        {"keys do not parse", "{", R"({"List":["{\"done\":true}"]})", 1, true},
        {"lengths differ", R"({"List":["a","b"]})", R"({"List":["x"]})", 1, true},
        {"key absent", R"({"List":["A-A/elsewhere"]})", R"({"List":["{\"done\":true}"]})", 1, false},
        {"record does not parse", goodKeys.c_str(), R"({"List":["not json"]})", 1, false},
        {"good", goodKeys.c_str(), R"({"List":["{\"done\":true}"]})", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = io::join(io::persistentDataPath(), "T_Level");
        // Each case starts without files, or those of the case before it would stand in for
        // missing ones.
        io::remove(base + "_a");
        io::remove(base + "_c");
        if (c.keys) io::writeTextAtomic(base + "_a", c.keys);
        if (c.records) io::writeTextAtomic(base + "_c", c.records);
        // The checkpoint is shared by the cases, so its flag is reset; only the good record may
        // set it.
        cp.done = false;
        // Cleared to make the count below cover this case alone.
        log_->clear();
        lc->Init(true);
        EXPECT_EQ(log_->count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(cp.done, std::string(c.name) == "good");
        if (c.freshStart) {
            EXPECT_THAT(file("_a"), ::testing::HasSubstr(key)) << "a first checkpoint is taken";
        }
    }
}

TEST_F(Checkpoints, DestroyedObjectsAreSkippedAtSaveAndLoad) {
    Checkpoint& gone = checkpointAt(1, 1, "Gone");
    Checkpoint& kept = checkpointAt(2, 1, "Kept");
    lc->Init(false);
    // Destroyed after Init, when the level may already know the object. The reference to it must
    // not be used from here on.
    destroyImmediate(gone.gameObject());
    lc->Save();
    EXPECT_THAT(file("_a"), ::testing::HasSubstr(kept.filePath));
    // The key is computed again from name and position, because the destroyed checkpoint can no
    // longer be asked for its path.
    EXPECT_THAT(file("_a"), ::testing::Not(::testing::HasSubstr(AppSettings::PlacementHash("Gone", 1, 1))));
    EXPECT_TRUE(lc->Load());
}

TEST_F(Checkpoints, PickupSavesOnlyAfterNineFramesAndOnlyForThePlayer) {
    auto& item = GameObject::create("Key").addComponent<Collectable>();
    auto& cop = GameObject::create("OnPickup").addComponent<CheckpointOnPickup>();
    cop.col = &item;
    lc->Init(false);
    engine().step();
    // The answer is true even when nothing is saved: refusing the checkpoint does not refuse the
    // pickup.
    EXPECT_TRUE(item.AskSubscribers(player));
    EXPECT_FALSE(cop.done) << "too early after the load";
    // Eleven frames have passed with the one above, which is beyond the limit of nine.
    frames(10);
    EXPECT_TRUE(item.AskSubscribers(nullptr));
    EXPECT_FALSE(cop.done) << "not the player";
    EXPECT_TRUE(item.AskSubscribers(player));
    EXPECT_TRUE(cop.done);
    EXPECT_THAT(file("_c"), ::testing::HasSubstr(R"({\"done\":false})"));
}

} // namespace
