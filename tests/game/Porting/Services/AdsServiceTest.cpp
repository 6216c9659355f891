#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "game/Porting/Scripts/Services/Ads/Service/MediationAdsService.h"

using namespace engine;
using namespace Ads::Service;
using engine::platform::AdMode;

namespace {

TEST(AdsConfigKeys, EachPlatformGetsItsOwnKeyAndTheRunningOneIsTheServicesKey) {
    Ads::AdsConfig config;
    config._baseKey.Key = "base";
    config._androidKey.Key = "android";
    config._iosKey.Key = "ios";
    // A name that is neither Android nor iOS, the empty one included, gets the base key.
    const std::pair<const char*, const char*> cases[] = {
        {"Android", "android"}, {"iOS", "ios"}, {"Linux", "base"}, {"", "base"}};
    for (const auto& [platform, key] : cases)
        EXPECT_EQ(config.GetPlatformKey(Ads::AdsPlatformOf(platform)).Key, key) << platform;
    EXPECT_EQ(config.GetKey().Key, "base") << "the tests run on Linux, not Android";
}

class AdsService : public testsupport::EngineTest {
protected:
    MediationAdsService& start(AdMode mode) {
        SceneManager::createScene("Test");
        platform::AdSettings settings;
        settings.mode = mode;
        // An ad lasts half a second, and the tests' 60 frames outlast it: 170 frames count as 1.9
        // s below, so 60 are about 0.67 s.
        settings.showSeconds = 0.5;
        platform::ads().configure(settings);
        Ads::AdsConfig config;
        config._baseKey.Key = "k";
        service = std::make_unique<MediationAdsService>(nullptr, config);
        service->Init();
        frames(2); // initialised, interstitial loaded
        return *service;
    }
    // The service drives the engine's ad network, so it goes before the engine.
    void TearDown() override {
        service.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<MediationAdsService> service;
    // Declared after the service, so it would be destroyed first; the reset in TearDown lets
    // callbacks that the service makes while ending still find the list.
    std::vector<std::string> heard;
    MediationAdsService::VideoFinished note(const std::string& who) {
        return [this, who](AdViewResult r) { heard.push_back(who + ":" + ToString(r)); };
    }
};

TEST_F(AdsService, EachOutcomeOfTheStandInGivesOneResultAndItsEvent) {
    struct Case {
        AdMode mode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {AdMode::Rewarding, {"started", "finished", "r:WatchSuccess"}},
        {AdMode::ClosedEarly, {"started", "skipped", "r:Skipped"}},
        {AdMode::FailsToShow, {"r:Unavailable"}},
        {AdMode::Unavailable, {"r:Unavailable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // gtest has already run SetUp, so a pass ends the current engine before it starts a new
        // one; the last one is left to the TearDown that gtest runs.
        TearDown();
        SetUp();
        heard.clear();
        MediationAdsService& s = start(c.mode);
        s.AdStarted().add([&](const AdEvent& e) { heard.push_back(e.Placement == "P" ? "started" : "?"); });
        s.AdFinished().add([&](const AdEvent&) { heard.push_back("finished"); });
        s.AdSkipped().add([&](const AdEvent&) { heard.push_back("skipped"); });
        s.ShowRewardedVideo("P", note("r"));
        frames(60);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(AdsService, OnePendingRequestPerKindAndAReplacedOneEndsSkipped) {
    MediationAdsService& s = start(AdMode::Rewarding);
    s.ShowRewardedVideo("", note("rewarded"));
    s.ShowInterstitial("", note("interstitial")); // the stand-in shows one ad at a time
    // No frame has run yet: the refusal comes from within the call.
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial:Unavailable"}));
    frames(60);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial:Unavailable", "rewarded:WatchSuccess"}))
        << "the interstitial's end does not take the rewarded video's callback";

    heard.clear();
    s.ShowRewardedVideo("", note("first"));
    // start() runs the coroutine far enough to make its request, which replaces the first one
    // before a frame passes.
    net::Task<AdViewResult> replacing = net::start(s.ShowRewardedVideoAsync(""));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:Skipped"})) << "a replaced callback is called";
    frames(60);
    net::Task<AdViewResult> earlier = net::start(s.ShowRewardedVideoAsync(""));
    net::Task<AdViewResult> later = net::start(s.ShowRewardedVideoAsync(""));
    frames(60);
    ASSERT_TRUE(replacing.done() && earlier.done() && later.done());
    EXPECT_EQ(*earlier.result().value, AdViewResult::Skipped) << "replaced while its video showed";
}

TEST_F(AdsService, AnInterstitialNotReadyWaitsTwoSecondsOfGameTime) {
    MediationAdsService& s = start(AdMode::Unavailable);
    Time::setTimeScale(0);
    net::Task<AdViewResult> task = net::start(s.ShowInterstitialAsync(""));
    // At time scale 1 these frames would be over 4 s, twice the wait.
    frames(400);
    EXPECT_FALSE(task.done()) << "time scale 0 holds the wait";
    Time::setTimeScale(1);
    frames(170); // 1.9 s
    EXPECT_FALSE(task.done());
    frames(20);
    ASSERT_TRUE(task.done());
    EXPECT_EQ(*task.result().value, AdViewResult::Unavailable);
}

TEST_F(AdsService, AReleasedServiceEndsItsRequestsAndLeavesTheSdk) {
    MediationAdsService& s = start(AdMode::Rewarding);
    s.ShowRewardedVideo("", note("pending"));
    service.reset();
    // The callback comes from the service's destruction itself, before another frame.
    EXPECT_EQ(heard, (std::vector<std::string>{"pending:Skipped"}));
    EXPECT_EQ(platform::ads().rewardedRewarded.size(), 0u);
    frames(60); // the ad's events reach no one
    (void)s;
}

} // namespace
