/*
 * Starts, replaces and shuts down the services that a root object owns, and reads the results
 * through the service locator, the ad platform's listener lists and the log. Each test sets up a
 * scene with roots or event sources, lets frames run so that start-up can take place, and then
 * looks services up by type. The slots live as long as the engine, so a test can restart the
 * engine midway to see them emptied. The last test plays recorded app events into the listeners.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "game/Porting/Scripts/Core/AppRoot.h"
#include "game/Porting/Scripts/Core/ApplicationEvents.h"
#include "game/Porting/Scripts/Core/ServiceContext.h"
#include "game/Porting/Scripts/Services/Ads/Service/MediationAdsService.h"

using namespace engine;
using Ads::Service::IAdsService;
using Core::ServiceContext;

namespace {

struct OtherService : Core::IService {
    int n = 0;
};

class ServiceRoot : public testsupport::EngineTest {
protected:
    // Looks the slot up anew on each call, so a test sees a replacement at once, and null while
    // nothing is registered.
    IAdsService* ads() { return ServiceContext::Instance().Single<IAdsService>(); }
    // A root object as the boot scene holds one.
    Core::AppRoot& root(const std::string& config) {
        // Both fields are filled while the object is still detached, so they are in place when
        // attach hands the root to the active scene.
        GameObject& o = GameObject::createDetached("AppRoot");
        auto& events = o.addComponent<Core::ApplicationEvents>();
        auto& r = o.addComponent<Core::AppRoot>();
        r._adsConfig = config;
        r._appEvents = &events;
        engine().world().attach({&o}, *SceneManager::activeScene());
        return r;
    }
};

TEST_F(ServiceRoot, TheLocatorKeepsOneServicePerTypeForTheEngineItsServicesRunOn) {
    EXPECT_EQ(ads(), nullptr) << "nothing before a root has started";
    auto first = std::make_shared<OtherService>();
    auto second = std::make_shared<OtherService>();
    ServiceContext::Instance().RegisterSingle<OtherService>(first);
    EXPECT_EQ(ads(), nullptr) << "another type's slot";
    ServiceContext::Instance().RegisterSingle<OtherService>(second);
    EXPECT_EQ(ServiceContext::Instance().Single<OtherService>(), second.get()) << "a later one replaces";
    EXPECT_EQ(ServiceContext::Implementation<OtherService>::Service.get(), second.get());
    // Restarts the engine inside the test; the fixture's own closing TearDown then ends the second
    // engine.
    TearDown();
    SetUp();
    EXPECT_EQ(ServiceContext::Instance().Single<OtherService>(), nullptr)
        << "emptied at the engine's shutdown";
    // The one count left is the local pointer itself, so the locator holds no owner any more.
    EXPECT_EQ(second.use_count(), 1);
}

TEST_F(ServiceRoot, TheBootSceneStartsTheAdServiceAndNeverLogsItsKeys) {
    ASSERT_TRUE(SceneManager::loadScene("Boot"));
    ASSERT_NE(ads(), nullptr);
    frames(2);
    auto* service = dynamic_cast<Ads::Service::MediationAdsService*>(ads());
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->Initialized());
    const auto config = Ads::AdsConfig::Load("test", "AdsConfig");
    ASSERT_TRUE(config);
    for (const auto* key : {&config->_baseKey, &config->_androidKey, &config->_iosKey}) {
        // A blank key would make the zero count below prove nothing.
        ASSERT_FALSE(key->Key.empty());
        EXPECT_EQ(log_->count(key->Key), 0);
    }
}

TEST_F(ServiceRoot, ASecondRootReplacesTheServiceAndTheFirstLeavesTheSdkAndPauseEvents) {
    SceneManager::createScene("Boot");
    Core::AppRoot& first = root("AdsConfig");
    frames(1);
    Core::AppRoot& second = root("AdsConfig");
    frames(1);
    auto& sdk = platform::ads();
    // Both roots are still in the scene, so a size of two would mean that the replaced service is
    // still listening.
    EXPECT_EQ(sdk.rewardedRewarded.size(), 1u);
    EXPECT_EQ(sdk.rewardedClosed.size(), 1u);
    EXPECT_EQ(first._appEvents->ApplicationPauseChanged.size(), 0u);
    EXPECT_EQ(second._appEvents->ApplicationPauseChanged.size(), 1u);
    EXPECT_TRUE(first._adsService.expired());
}

TEST_F(ServiceRoot, AFailedStartUpIsLoggedOnceAndLeavesTheRootStanding) {
    SceneManager::createScene("Boot");
    Core::AppRoot& r = root("NoSuchConfig");
    frames(2);
    EXPECT_EQ(log_->count("[AppRoot] the ad service did not start"), 1);
    EXPECT_TRUE(r.alive());
    ASSERT_NE(ads(), nullptr);
    bool called = false;
    // No frame runs between the request and the check, so the callback must be called from within
    // the request.
    ads()->ShowRewardedVideo(
        "", [&](Ads::Service::AdViewResult res) { called = res == Ads::Service::AdViewResult::Unavailable; });
    EXPECT_TRUE(called) << "an unstarted service answers every request as unavailable at once";
}

TEST_F(ServiceRoot, PauseAndFocusFromARecordingReachTheSubscribers) {
    SceneManager::createScene("Boot");
    auto& events = GameObject::create("Events").addComponent<Core::ApplicationEvents>();
    frames(1);
    std::vector<std::string> heard;
    events.addApplicationPauseChanged([&](bool p) { heard.push_back(p ? "pause" : "resume"); });
    const EventToken focus =
        events.addApplicationFocusChanged([&](bool f) { heard.push_back(f ? "focus" : "blur"); });
    std::string error;
    // The leading number is the frame of the event: three frames deliver both events of frame 2,
    // and the next two frames deliver those of frame 4.
    ASSERT_TRUE(Engine::currentSystem<input::InputSystem>().startReplayText(
        "2 app blur\n2 app pause\n4 app resume\n4 app focus\n", "app.rec", error))
        << error;
    frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause"}));
    // The pause listener stays, so the later "resume" shows that the recording played on while the
    // focus event went unheard.
    events.removeApplicationFocusChanged(focus);
    frames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume"}))
        << "a removed listener hears nothing";
}

} // namespace
