/*
 * Drives a simulated ad network frame by frame and compares the events it raises, with their frame
 * numbers, against exact lists. The fixture's listeners write into one shared list, so a test
 * listens first, then starts the network, runs frames and compares. Restarting the engine drops
 * the listeners and starts the frame count again, so listening has to be repeated after it. The
 * remaining tests feed pause and focus changes through a replayed recording and check text coding,
 * JSON field reading and clock formatting without an engine.
 */
#include "support/EngineFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Base64.h"
#include "engine/io/OrderedJson.h"
#include "engine/platform/PlatformSystem.h"

#include <cstdlib>
#include <ctime>

using namespace engine;
using namespace engine::platform;

namespace {

// Tests share the list of seen events and the listeners that fill it. The listeners hold a pointer
// to the fixture, so they write to the list of the running test.
class Ads : public testsupport::EngineTest {
protected:
    // Listens to every event, noting "<event> <placement>" in order, with the frame it came in.
    void listen() {
        AdNetwork& a = ads();
        a.initializationCompleted.add([this] { note("init"); });
        // Builds one listener per event name. The returned lambda outlives this function, so it
        // copies the fixture pointer and the pointer to the name, which is a string literal and
        // stays valid.
        auto info = [this](const char* what) {
            return [this, what](const AdInfo& i) { note(std::string(what) + " " + i.placement); };
        };
        auto failed = [this](const char* what) {
            return [this, what](const AdError&, const AdInfo& i) {
                note(std::string(what) + " " + i.placement);
            };
        };
        a.rewardedOpened.add(info("rewarded opened"));
        a.rewardedShowFailed.add(failed("rewarded failed"));
        a.rewardedRewarded.add(info("rewarded rewarded"));
        a.rewardedClosed.add(info("rewarded closed"));
        a.interstitialOpened.add(info("interstitial opened"));
        a.interstitialShowFailed.add(failed("interstitial failed"));
        a.interstitialShown.add(info("interstitial shown"));
        a.interstitialClosed.add(info("interstitial closed"));
    }
    // The frame number is part of the text, so an event that comes one frame early or late fails
    // the comparison just as a wrong order does.
    void note(std::string what) { seen.push_back(std::to_string(Time::frameCount()) + " " + what); }
    std::vector<std::string> seen;
};

TEST_F(Ads, ByDefaultInitCompletesAndNoAdIsEverAvailable) {
    listen();
    ads().init("key");
    EXPECT_TRUE(seen.empty()) << "never inside the call";
    frames(1);
    EXPECT_TRUE(ads().initialized());
    // Loading changes nothing in the default mode: after a further frame both availability checks
    // still answer no.
    ads().loadInterstitial();
    frames(1);
    EXPECT_FALSE(ads().isRewardedVideoAvailable());
    EXPECT_FALSE(ads().isInterstitialReady());
    // A blank placement is reported back as DefaultPlacement, while a real name is kept. Two
    // frames have run by now, so both failures arrive in frame 3, in the order of the calls.
    ads().showRewardedVideo(" ");
    ads().showInterstitial("Level_End");
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 init", "3 rewarded failed DefaultPlacement",
                                              "3 interstitial failed Level_End"}));
}

TEST_F(Ads, TestModesGiveTheirEventsInOrderWithNetworkAndRevenue) {
    struct Case {
        AdMode mode;
        std::vector<std::string> rewarded;
        std::vector<std::string> interstitial;
    };
    // 90 frames a second: an ad of 0.5 s shown in frame 1 opens in frame 2 and ends 45 frames after the call.
    const std::vector<Case> cases = {
        {AdMode::Rewarding,
         {"2 rewarded opened P", "46 rewarded rewarded P", "46 rewarded closed P"},
         {"2 interstitial opened P", "46 interstitial shown P", "46 interstitial closed P"}},
        {AdMode::ClosedEarly,
         {"2 rewarded opened P", "46 rewarded closed P"},
         {"2 interstitial opened P", "46 interstitial closed P"}},
        {AdMode::FailsToShow, {"2 rewarded failed P"}, {"2 interstitial failed P"}},
    };
    for (const Case& c : cases) {
        for (bool rewarded : {true, false}) {
            // The old engine goes before SetUp builds the next one. The new one counts frames from
            // zero, which the frame numbers in the table depend on.
            engine_.reset();
            SetUp();
            seen.clear();
            ads().configure({c.mode, 0.5, "net-a", 0.25});
            listen();
            // Stays empty until an opened event brings a value, so a missing event can't pass for
            // a revenue of zero.
            std::optional<double> revenue;
            std::string network;
            ads().rewardedOpened.add([&](const AdInfo& i) { revenue = i.revenue, network = i.network; });
            ads().interstitialOpened.add([&](const AdInfo& i) { revenue = i.revenue, network = i.network; });
            ads().init("key");
            ads().loadInterstitial();
            frames(1);
            // Drops the init event of frame 1, so the list starts with what the show call causes.
            seen.clear();
            rewarded ? ads().showRewardedVideo("P") : ads().showInterstitial("P");
            // Runs to frame 61, well past the end in frame 46, so a late or repeated event would
            // show up in the list too.
            frames(60);
            EXPECT_EQ(seen, rewarded ? c.rewarded : c.interstitial) << static_cast<int>(c.mode) << rewarded;
            // An ad that fails to show raises no opened event, so there is no network or revenue
            // to compare.
            if (c.mode != AdMode::FailsToShow) {
                EXPECT_EQ(network, "net-a");
                EXPECT_EQ(revenue, 0.25);
            }
        }
    }
}

TEST_F(Ads, EventsWaitWhileTheApplicationIsPaused) {
    ads().configure({AdMode::Rewarding, 0, "n", std::nullopt});
    listen();
    ads().init("key");
    // The pause begins after init but before its event could be delivered. Five paused frames pass
    // in silence, and the event comes in frame 6, the first one after the resume.
    ads().onApplicationPause(true);
    frames(5);
    EXPECT_TRUE(seen.empty());
    ads().onApplicationPause(false);
    frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"6 init"});
}

TEST(AdSettingsFile, ModesAreReadAndAWrongTypeIsReported) {
    AdSettings s;
    std::string error;
    ASSERT_TRUE(readAdSettings(R"({"mode":"closedEarly","showSeconds":2,"revenue":0.5})", s, error)) << error;
    EXPECT_EQ(s.mode, AdMode::ClosedEarly);
    EXPECT_EQ(s.showSeconds, 2);
    EXPECT_EQ(s.revenue, 0.5);
    // The settings object is reused on purpose: it still holds the values of the first read, so a
    // refused read that wrote to it would be noticed.
    EXPECT_FALSE(readAdSettings(R"({"mode":3})", s, error));
    EXPECT_EQ(error, "mode: expected a string");
    EXPECT_FALSE(readAdSettings(R"({"mode":"often"})", s, error));
    EXPECT_EQ(s.mode, AdMode::ClosedEarly) << "a refused file changes nothing";
}

// Records pause and focus callbacks in one list, so the order between the two kinds is checked as
// well.
struct AppProbe : Component {
    ENGINE_COMPONENT(AppProbe, Component)
    std::vector<std::string> calls;
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void onApplicationFocus(bool focused) override { calls.push_back(focused ? "focus" : "blur"); }
};
ENGINE_REGISTER(AppProbe)

TEST_F(Ads, PauseAndFocusComeFromARecordingAndFormatBack) {
    SceneManager::createScene("Test");
    AppProbe& probe = GameObject::create("P").addComponent<AppProbe>();
    frames(1);
    // Events of one frame keep the order of their lines, as with blur before pause. The pause
    // marked 4 repeats a state already reached and must not produce a callback.
    const std::string text = "2 app blur\n2 app pause\n4 app pause\n5 app resume\n5 app focus\n";
    std::string error;
    auto& in = Engine::currentSystem<input::InputSystem>();
    ASSERT_TRUE(in.startReplayText(text, "app.rec", error)) << error;
    frames(4);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"blur", "pause"}));
    frames(2);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}))
        << "a second pause while paused is no change";
    std::vector<input::RecordedEvent> parsed;
    ASSERT_TRUE(input::parseRecording(text, parsed, error));
    // Parsing keeps the repeated pause, so formatting returns the same text. Repeats are dropped
    // when events are applied, not when they are read.
    EXPECT_EQ(input::formatRecording(parsed), text);
}

TEST(SmallPieces, Base64OrderedJsonAndTheWallClock) {
    // Covers each padding length: one byte gives two equals signs, two bytes give one and three
    // give none. The last text has 14 bytes, as its umlaut takes two in UTF-8, and so codes to 20
    // characters.
    const std::vector<std::pair<std::string, std::string>> base64 = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"user:pässword", "dXNlcjpww6Rzc3dvcmQ="}};
    for (const auto& [plain, coded] : base64) {
        EXPECT_EQ(io::base64Encode(plain), coded);
        EXPECT_EQ(io::base64Decode(coded), plain);
    }
    // Three characters are not a full group of four, and the asterisk is outside the alphabet.
    // Both give no value instead of a partial result.
    EXPECT_EQ(io::base64Decode("Zm9"), std::nullopt);
    EXPECT_EQ(io::base64Decode("Zm9*"), std::nullopt);

    io::OrderedJson doc;
    std::string error;
    ASSERT_TRUE(io::parseOrderedJson(R"({"z":1,"a":"x","m":true,"big":3000000000,"f":1.5})", doc, error));
    EXPECT_EQ(doc.dump(), R"({"z":1,"a":"x","m":true,"big":3000000000,"f":1.5})") << "field order kept";
    int i = 7;
    std::string s;
    bool present = true;
    // An absent field is no error: the call succeeds, the target keeps its 7 and the flag turns
    // false.
    EXPECT_TRUE(io::readField(doc, "absent", i, error, &present));
    EXPECT_FALSE(present);
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(io::readField(doc, "a", i, error));
    EXPECT_EQ(error, "a: expected an int");
    // 3000000000 is above 2147483647, the largest 32-bit int, so it is refused rather than
    // wrapped. The fraction 1.5 is refused rather than cut.
    EXPECT_FALSE(io::readField(doc, "big", i, error));
    EXPECT_FALSE(io::readField(doc, "f", i, error));
    EXPECT_FALSE(io::readField(doc, "z", s, error));
    EXPECT_FALSE(io::parseOrderedJson("{\n  \"a\": }", doc, error));
    // Columns count from one: on the second line the closing brace follows two spaces, three
    // characters of name, a colon and a space, which makes it the eighth.
    EXPECT_EQ(error.substr(0, 17), "line 2, column 8:");

    WallClock clock;
    // The clock formats in local time, so the zone is fixed and tzset makes the C library read it
    // again. Otherwise the expected hour would depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    clock.setOverride(std::chrono::sys_days{std::chrono::year{2024} / 3 / 9} + std::chrono::hours{7} +
                      std::chrono::minutes{5} + std::chrono::seconds{4});
    EXPECT_EQ(clock.localText(), "2024/03/09 07:05:04");
    // Without an override the clock follows real time again, so the text differs from the fixed
    // moment.
    clock.setOverride(std::nullopt);
    EXPECT_NE(clock.localText(), "2024/03/09 07:05:04");
}

} // namespace
