/*
 * Checks how a level is left through a door with a key or through a trigger zone. Each test builds
 * its own scene and then calls the exit's method directly, without physics or input. A finished
 * level shows up as the next scene's name in the GameController's currentscene, a few frames after
 * the call. The tests clear that field by hand before a second try, so a repeated finish would be
 * noticed.
 */
#include "support/EngineFixture.h"

#include "engine/audio/EventInstance.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Special/LevelChanger.h"
#include "game/Scripts/Special/LevelChangerDoor.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Veskal;

namespace {

// A level scene with the "Engine" object, a player and the exits, built in code.
class LevelExits : public testsupport::EngineTest {
protected:
    void build(const std::string& sceneName) {
        SceneManager::createScene(sceneName);
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        gc = &e.addComponent<GameController>();
        // Goes with the scene "4_Tube", from which "5_Fest" follows. The test in "2_Field" sets
        // its own level.
        gc->currentlevel = 3;
        GameObject& global = GameObject::create("GlobalController");
        // Kept inactive until the sound list is filled, so the SoundManager doesn't start with an
        // empty one.
        global.setActive(false);
        sound = &global.addComponent<SoundManager>();
        sound->globalSounds = {{"i_need_a_key", AudioEvent("event:/VO/Boy/i_need_a_key")},
                               {"door_locked", AudioEvent("event:/SFX/Doors/door_locked")}};
        global.setActive(true);
        cam = &GameObject::create("Cam").addComponent<CamManager>();
        ads = &GameObject::create("Ads").addComponent<Porting::AdsManager>();
        GameObject& p = GameObject::create("Player");
        p.setTag("Player");
        player = &p.addComponent<PlayerController>();
        player->camManager = cam;
        playerCollider = &p.addComponent<physics::BoxCollider2D>();
        GameObject& hand = GameObject::create("Hand");
        hand.transform().setParent(&p.transform());
        player->collectableManager = &hand.addComponent<CollectableManager>();
        door = &GameObject::create("Door").addComponent<LevelChangerDoor>();
        GameObject::create("GM").addComponent<GameManager>();
    }
    GameController* gc = nullptr;
    SoundManager* sound = nullptr;
    // The global sounds whose events have been started.
    std::vector<std::string> played() const {
        // The names come out in the order of globalSounds, not in the order the events were
        // started.
        std::vector<std::string> names;
        for (const SoundManager::Row& row : sound->globalSounds)
            if (row.audioEvent.instance.playbackState() != audio::PlaybackState::Stopped)
                names.push_back(row.name);
        return names;
    }
    CamManager* cam = nullptr;
    Porting::AdsManager* ads = nullptr;
    PlayerController* player = nullptr;
    physics::BoxCollider2D* playerCollider = nullptr;
    LevelChangerDoor* door = nullptr;
};

// The player holds no item, so the key can't match. doonce is set by the refusal, and prepare
// stays false because no level change has begun.
TEST_F(LevelExits, ALockedDoorAnswersWithTheTwoGlobalSoundsOnly) {
    build("4_Tube");
    door->keyName = "Key1";
    door->InteractWith(player);
    EXPECT_THAT(played(), ::testing::ElementsAre("i_need_a_key", "door_locked"));
    EXPECT_TRUE(door->doonce);
    EXPECT_FALSE(gc->prepare);
}

TEST_F(LevelExits, ADoorConsumesItsKeyOnceAndAfterTeleportDoesNothing) {
    build("4_Tube");
    auto& key = GameObject::create("KeyItem").addComponent<Collectable>();
    key.key = "Key1";
    // The manager holds the key's game object, not the Collectable, and the door compares its key
    // name with its own keyName.
    player->collectableManager->item = &key.gameObject();
    door->keyName = "Key1";
    door->InteractWith(player);
    ads->ShowRewardedAd(); // the ad-offer panel's button; with no ad service the gate resumes at once
    EXPECT_EQ(door->keyName, "");
    EXPECT_EQ(player->collectableManager->Item(), nullptr);
    EXPECT_FALSE(key.Ready());
    EXPECT_FALSE(door->doonce);
    frames(2); // the 0.01 s wait, then the level is finished through the ad gate
    EXPECT_EQ(gc->currentscene, "5_Fest");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "play is frozen before the change";
    // The door's keyName is empty by now, so the lock can't be what stops the second attempt; the
    // door has to remember that it was used.
    gc->currentscene = "";
    door->InteractWith(player);
    frames(2);
    EXPECT_EQ(gc->currentscene, "");
    EXPECT_TRUE(played().empty());
}

TEST_F(LevelExits, TheTriggerExitIgnoresOthersAndFinishesOnceForThePlayer) {
    build("2_Field");
    gc->currentlevel = 1;
    auto& exit = GameObject::create("Exit").addComponent<LevelChanger>();
    auto& crate = GameObject::create("Crate").addComponent<physics::BoxCollider2D>();
    // The crate has a collider but no Player tag. It must leave tried unset, or the player's own
    // entry afterwards would be ignored.
    exit.onTriggerEnter(crate);
    EXPECT_FALSE(exit.tried);
    exit.onTriggerEnter(*playerCollider);
    EXPECT_TRUE(exit.tried);
    frames(2);
    EXPECT_EQ(gc->currentscene, "3_Buzz");
    gc->currentscene = "";
    exit.onTriggerEnter(*playerCollider);
    frames(2);
    EXPECT_EQ(gc->currentscene, "") << "tried is set: a second entry does nothing";
}

} // namespace
