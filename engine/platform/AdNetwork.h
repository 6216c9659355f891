#pragma once
// The ad network stand-in: the operations and events of an ad SDK (rewarded videos and interstitials),
// with no network behind it. Its events fire only in the platform module's phase (PlatformSystem.h),
// never inside the call that caused them, and hold while the SDK is told the application is paused.
// What it does is set by `data/project/ads.json` or `configure`:
//
//   {"mode": "unavailable"|"rewarding"|"closedEarly"|"failsToShow",
//    "showSeconds": 3,          how long an ad shows before its reward (rewarding) or its close (closedEarly)
//    "network": "stand-in",     the ad network the events report
//    "revenue": 0.01}           the impression's revenue the events report; absent: none
//
// By default initialisation completes and no ad is ever available, so every show fails.

#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

enum class AdMode { Unavailable, Rewarding, ClosedEarly, FailsToShow };

struct AdSettings {
    AdMode mode = AdMode::Unavailable;
    double showSeconds = 3; // real time
    std::string network = "stand-in";
    std::optional<double> revenue;
};

// What an ad event reports. Valid during the callback only.
struct AdInfo {
    std::string placement;
    std::string network;
    std::optional<double> revenue;
};

struct AdError {
    int code = 0;
    std::string message;
};

class AdNetwork {
public:
    // The placement a show without a name (or with a blank one) uses.
    static constexpr const char* defaultPlacement = "DefaultPlacement";

    void configure(AdSettings settings) { settings_ = std::move(settings); }
    const AdSettings& settings() const { return settings_; }

    // Writes the SDK's integration report to the log.
    void validateIntegration() const;
    // Starts the SDK with the application key; initializationCompleted fires in the next phase.
    void init(const std::string& appKey);
    bool initialized() const { return initialized_; }
    bool isRewardedVideoAvailable() const;
    bool isInterstitialReady() const;
    void loadRewardedVideo();
    void loadInterstitial();
    // Shows an ad at the named placement (blank: the default one); the outcome comes as events.
    void showRewardedVideo(const std::string& placement = {});
    void showInterstitial(const std::string& placement = {});
    // The application went to the background (true) or came back; events wait while it is away.
    void onApplicationPause(bool paused);
    bool paused() const { return paused_; }

    // The phase: fires the events that are due, in the order they arose.
    void deliver();

    Event<> initializationCompleted;
    Event<const AdInfo&> rewardedOpened;
    Event<const AdError&, const AdInfo&> rewardedShowFailed;
    Event<const AdInfo&> rewardedRewarded;
    Event<const AdInfo&> rewardedClosed;
    Event<const AdInfo&> interstitialOpened;
    Event<const AdError&, const AdInfo&> interstitialShowFailed;
    Event<const AdInfo&> interstitialShown;
    Event<const AdInfo&> interstitialClosed;

private:
    struct Due {
        double at; // real time
        std::function<void()> fire;
    };
    void later(double seconds, std::function<void()> fire);
    AdInfo info(const std::string& placement) const;
    void show(bool rewarded, const std::string& placement);

    AdSettings settings_;
    std::vector<Due> due_;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool interstitialLoaded_ = false;
    bool showing_ = false;
    bool paused_ = false;
};

// The mode of an ads.json "mode" name, or none for an unknown name.
std::optional<AdMode> adModeNamed(std::string_view name);

// Reads an ads.json document into settings; false with `error` naming the field when a value is wrong.
bool readAdSettings(const std::string& jsonText, AdSettings& out, std::string& error);

} // namespace engine::platform
