// The grey-box levels end to end: boot, a new game, the player in the first level's test bed (T_Field), its
// checkpoint trigger and its exit, as the physics delivers them.

#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Other/Checkpoint.h"
#include "game/Scripts/Player/PlayerController.h"

#include <functional>
#include <gmock/gmock.h>

using namespace engine;
using namespace Veskal;

namespace {

class GreyBox : public testsupport::EngineTest {
protected:
    bool runUntil(const std::function<bool()>& done, int limit = 400) { return stepUntil(done, limit); }
    // The level counts as reached only when its scene is active, the Character scene is loaded
    // beside it, the controller has left both prepare and loading, and a player exists. A test can
    // therefore look up the player and the controller right after this returns true.
    bool inLevel(const std::string& level) {
        return runUntil([&] {
            Scene* s = SceneManager::activeScene();
            GameController* gc = findObjectOfType<GameController>();
            return s && s->name() == level && SceneManager::isLoaded("Character") && gc && !gc->prepare &&
                   !gc->loading && findObjectOfType<PlayerController>();
        });
    }
    // A record that was not written reads as empty text, so a missing checkpoint fails the
    // substring match instead of stopping the read.
    std::string records(const std::string& level) {
        return io::readText(io::join(io::persistentDataPath(), level + "_c")).value_or("");
    }
};

TEST_F(GreyBox, ThePlayerTakesTheCheckpointAndLeavesByTheExit) {
    ASSERT_TRUE(testsupport::startTestBed(engine()));
    ASSERT_TRUE(inLevel("T_Field"));
    frames(30); // the player lands on the ground
    PlayerController* player = findObjectOfType<PlayerController>();
    EXPECT_NEAR(player->Position().y, 1.8f, 0.05f) << "standing on the present's ground";

    Checkpoint* cp = findObjectOfType<Checkpoint>();
    ASSERT_NE(cp, nullptr);
    EXPECT_FALSE(cp->done);
    // The move is a jump, so the frames after it are what let the physics notice the overlap with
    // the trigger.
    player->SetPosition({10, 1.8f, 0});
    frames(3);
    EXPECT_TRUE(cp->done) << "the trigger saw the player";
    // The record is JSON kept as a string inside the file, so its quotes carry backslashes there
    // and the raw literal matches them.
    EXPECT_THAT(records("T_Field"), ::testing::HasSubstr(R"(\"x\":10.0)")) << "a checkpoint where he stood";

    player->SetPosition({40, 1.8f, 0});
    ASSERT_TRUE(inLevel("3_Buzz")) << "the exit of the first level leads to the second, without the ad gate";
    EXPECT_EQ(findObjectOfType<GameController>()->currentlevel, 2);
    frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the next level undoes the freeze of the level change";
}

} // namespace
