/*
 * Drives a level change up to the ad gate and checks that it waits at the panel and then happens
 * once, however the ad ends. A test builds its scene first, then files a request through the exit,
 * the door or the game controller, and presses the panel's button by calling the gate directly.
 * The ad platform's mode decides the outcome. The result is read from the game controller's
 * current scene and level, which must be caught before the next scene replaces the objects.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/PlatformSystem.h"
#include "game/Porting/Scripts/Core/ServiceContext.h"
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"
#include "game/Porting/Scripts/Services/Ads/Service/MediationAdsService.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Special/LevelChanger.h"
#include "game/Scripts/Special/LevelChangerDoor.h"

#include <functional>

using namespace engine;
using namespace Veskal;
using Ads::Service::IAdsService;
using Ads::Service::MediationAdsService;
using engine::platform::AdMode;

namespace {

// A level scene built in code: the "Engine" object at level 2 ("3_Buzz"), the boy, an exit, an exit
// door and the gate with its panel; optionally the ad service over the stand-in in a chosen mode.
class AdGate : public testsupport::EngineTest {
protected:
    // Without a mode no ad service is registered, so the gate has to cope with an empty slot. Call
    // it once per engine start, as it registers the service and sets all the pointers below.
    void build(const std::string& sceneName, std::optional<AdMode> mode) {
        SceneManager::createScene(sceneName);
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        gc = &e.addComponent<GameController>();
        // The level number has to fit the scene, since the next scene follows from it: 1 leads to
        // "3_Buzz" and 2 to "4_Tube".
        gc->currentlevel = sceneName == "2_Field" ? 1 : 2;
        GameObject& gateObject = GameObject::create("AdsManager");
        panel = &GameObject::create("AdPanel");
        panel->transform().setParent(&gateObject.transform());
        // Closed from the start, so a panel found open later was opened by the gate.
        panel->setActive(false);
        gate = &gateObject.addComponent<Porting::AdsManager>();
        gate->panel = panel;
        GameObject& p = GameObject::create("Player");
        p.setTag("Player");
        player = &p.addComponent<PlayerController>();
        playerCollider = &p.addComponent<physics::BoxCollider2D>();
        GameObject& hand = GameObject::create("Hand");
        hand.transform().setParent(&p.transform());
        player->collectableManager = &hand.addComponent<CollectableManager>();
        exit = &GameObject::create("Exit").addComponent<LevelChanger>();
        door = &GameObject::create("Door").addComponent<LevelChangerDoor>();
        GameObject::create("GM").addComponent<GameManager>();
        if (mode) {
            platform::AdSettings settings;
            settings.mode = *mode;
            // The ad must outlast the frames a test waits for it, or the level change would start
            // during that wait.
            settings.showSeconds = 0.5;
            platform::ads().configure(settings);
            Ads::AdsConfig config;
            config._baseKey.Key = "test-key";
            auto service = std::make_shared<MediationAdsService>(nullptr, config);
            // The mode is configured before and the service initialised after, so the SDK starts
            // in the chosen mode.
            Core::ServiceContext::Instance().RegisterSingle<IAdsService>(service);
            service->Init();
            frames(1); // the SDK reports its initialisation
        }
    }
    // The three level-change entry points of the game core.
    void enter(int entry) {
        // Calls the handlers directly, so no walking or physics step is needed; build must have
        // run.
        if (entry == 0) exit->onTriggerEnter(*playerCollider);
        if (entry == 1) door->InteractWith(player);
        if (entry == 2) gc->nextLevel(false);
    }
    // These point into the scene of the latest build and dangle once the engine is shut down or
    // the next level replaces the scene.
    GameController* gc = nullptr;
    GameObject* panel = nullptr;
    Porting::AdsManager* gate = nullptr;
    PlayerController* player = nullptr;
    physics::BoxCollider2D* playerCollider = nullptr;
    LevelChanger* exit = nullptr;
    LevelChangerDoor* door = nullptr;
};

TEST_F(AdGate, EveryEntryWaitsAtThePanelAndResumesOnceWhateverTheAdDoes) {
    struct Outcome {
        const char* name;
        std::optional<AdMode> mode; // none: no ad service registered
        int waits;                  // frames after the button in which the ad is still showing
    };
    const Outcome outcomes[] = {{"shown and rewarded", AdMode::Rewarding, 30},
                                {"closed early", AdMode::ClosedEarly, 30},
                                {"failed to show", AdMode::FailsToShow, 0},
                                {"unavailable", AdMode::Unavailable, 0},
                                {"no service", std::nullopt, 0}};
    const char* entries[] = {"exit", "exit door", "game controller"};
    for (const Outcome& o : outcomes)
        for (int entry = 0; entry < 3; ++entry) {
            SCOPED_TRACE(std::string(o.name) + " through the " + entries[entry]);
            // Each of the 15 combinations gets a fresh engine, so no service, listener or pending
            // request carries over. The first pass discards the engine the fixture started, and
            // the last is ended by the fixture.
            TearDown();
            SetUp();
            build("3_Buzz", o.mode);
            enter(entry);
            // Nobody has pressed the button yet, so the change must still be waiting after several
            // frames.
            frames(5);
            EXPECT_TRUE(panel->activeSelf()) << "the panel is open";
            EXPECT_EQ(gc->currentscene, "") << "the level change waits";
            gate->ShowRewardedAd();
            // The outcomes without a showing ad may start the change at once, so nothing is
            // checked in between for them.
            if (o.waits > 0) {
                frames(o.waits);
                EXPECT_EQ(gc->currentscene, "") << "waits for the ad's result";
                EXPECT_TRUE(panel->activeSelf());
            }
            // Looked at as the level change starts, before the next scene replaces this one.
            for (int i = 0; i < 100 && gc->currentscene.empty(); ++i) frames(1);
            EXPECT_FALSE(panel->activeSelf());
            EXPECT_EQ(gc->currentscene, "4_Tube");
            EXPECT_EQ(gc->currentlevel, 3) << "one level further, not two";
        }
}

TEST_F(AdGate, TheFirstLevelChangesWithoutThePanel) {
    // A service that would reward is ready, so its absence cannot be why the panel stays shut.
    build("2_Field", AdMode::Rewarding);
    exit->onTriggerEnter(*playerCollider);
    frames(2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(gc->currentscene, "3_Buzz");
}

TEST_F(AdGate, TwoRequestersMakeOneLevelChangeTheExitsFirst) {
    build("3_Buzz", AdMode::Unavailable);
    gc->nextLevel(false);
    // The exit asks second and still wins: its tried flag is set, and the controller's earlier
    // request is dropped.
    exit->onTriggerEnter(*playerCollider);
    gate->ShowRewardedAd();
    // Looked at as the level change starts, before the next scene replaces this one and its gate.
    for (int i = 0; i < 100 && gc->currentscene.empty(); ++i) frames(1);
    EXPECT_EQ(gc->currentscene, "4_Tube");
    EXPECT_FALSE(gate->gameController) << "nothing is left waiting";
    EXPECT_TRUE(exit->tried);
    // Time for a leftover request to act; a second change would take the level from 3 to 4.
    frames(60);
    EXPECT_EQ(gc->currentscene, "4_Tube");
    EXPECT_EQ(gc->currentlevel, 3) << "the game controller's request is forgotten";
}

TEST_F(AdGate, TheFirstGateOfAScenePairStaysTheInstance) {
    build("3_Buzz", std::nullopt);
    GameObject& second = GameObject::create("AdsManager");
    second.addComponent<Porting::AdsManager>();
    // Gives the second gate a frame to go; afterwards only the first is found by type.
    frames(1);
    EXPECT_EQ(Porting::AdsManager::Instance(), gate);
    EXPECT_EQ(findObjectsOfType<Porting::AdsManager>().size(), 1u);
}

} // namespace
