#pragma once
// The ad service over the ad network (engine/platform/AdNetwork.h): turns the network's events into
// one result per request, with one pending request of each kind. A request replaced by a newer one of
// its kind ends as Skipped, and so does an ad closed before its reward or success; a service that is
// released (replaced in the locator, or at the engine's shutdown) ends its pending requests as Skipped
// and leaves every event it subscribed to. Log lines begin with "[MediationAdsService]"; the keys are
// never logged.

#include "engine/core/Object.h"
#include "game/Porting/Scripts/Core/IApplicationEvents.h"
#include "game/Porting/Scripts/Services/Ads/AdsConfig.h"
#include "game/Porting/Scripts/Services/Ads/Service/IAdsService.h"

#include <optional>
#include <vector>

namespace engine::platform {
class AdNetwork;
struct AdInfo;
} // namespace engine::platform

namespace Ads::Service {

class MediationAdsService : public IAdsService {
public:
    // No configuration (Init then fails) and no application events (Init makes its own pause tracker).
    MediationAdsService();
    // appEvents: an engine object implementing the events, or null for a pause tracker of its own.
    MediationAdsService(Core::IApplicationEvents* appEvents, std::optional<AdsConfig> config);
    ~MediationAdsService() override;
    MediationAdsService(const MediationAdsService&) = delete;
    MediationAdsService& operator=(const MediationAdsService&) = delete;

    bool IsRewardedVideoReady() const override;
    bool IsInterstitialReady() const override;
    engine::Event<const AdEvent&>& AdStarted() override { return adStarted_; }
    engine::Event<const AdEvent&>& AdSkipped() override { return adSkipped_; }
    engine::Event<const AdEvent&>& AdFinished() override { return adFinished_; }
    void Init() override;
    void LoadInterstitial() override;
    void LoadRewarded() override;
    void ShowInterstitial(const std::string& placement, VideoFinished onVideoFinished) override;
    engine::net::Task<AdViewResult> ShowInterstitialAsync(std::string placement) override;
    void ShowRewardedVideo(const std::string& placement, VideoFinished onVideoFinished) override;
    engine::net::Task<AdViewResult> ShowRewardedVideoAsync(std::string placement) override;

    bool Initialized() const { return _initialized; }

private:
    enum Kind { Rewarded = 0, Interstitial = 1 };
    // The one pending request of a kind.
    struct Pending {
        std::optional<engine::net::CompletionSource<AdViewResult>> finished;
        VideoFinished callback;
        std::string placement;    // of the last ad of this kind shown
        int rewardedUnclosed = 0; // ads rewarded (or shown successfully) whose close has not come
    };

    void EnsurePauseTracker();
    // `finished`: the awaitable request's source, completed with the result.
    void Show(Kind kind, const std::string& placement, VideoFinished onVideoFinished,
              std::optional<engine::net::CompletionSource<AdViewResult>> finished = std::nullopt);
    engine::net::Task<AdViewResult> ShowAsync(Kind kind, std::string placement);
    void Finish(Kind kind, AdViewResult result);
    void OnRewardedVideoFinished(AdViewResult result) { Finish(Rewarded, result); }
    void OnInterstitialFinished(AdViewResult result) { Finish(Interstitial, result); }
    void Raise(engine::Event<const AdEvent&>& event, Kind kind, const engine::platform::AdInfo& info);
    void OnRewarded(Kind kind, const engine::platform::AdInfo& info);
    void OnClosed(Kind kind, const engine::platform::AdInfo& info);
    void Release();

    std::optional<AdsConfig> _config;
    engine::Ref<Core::IApplicationEvents> _appEvents;
    Pending pending_[2];
    bool _initialized = false;
    engine::Event<const AdEvent&> adStarted_;
    engine::Event<const AdEvent&> adSkipped_;
    engine::Event<const AdEvent&> adFinished_;

    engine::platform::AdNetwork* network_ = nullptr; // from Init on
    std::vector<std::function<void()>> unsubscribe_;
    engine::EventToken pauseToken_;
};

} // namespace Ads::Service
