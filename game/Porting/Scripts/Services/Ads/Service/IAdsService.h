#pragma once
// The ad service: rewarded videos and interstitials, one result per request. Results and
// notifications arrive on the main thread, never inside the call that asked for them, except the
// Unavailable of a request that cannot be shown at all, which comes before the show call returns.

#include "engine/core/Event.h"
#include "engine/net/Task.h"
#include "game/Porting/Scripts/Core/IService.h"
#include "game/Porting/Scripts/Services/Ads/Service/AdEvent.h"
#include "game/Porting/Scripts/Services/Ads/Service/AdViewResult.h"

#include <functional>
#include <string>

namespace Ads::Service {

class IAdsService : public Core::IService {
public:
    using VideoFinished = std::function<void(AdViewResult)>;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    // An ad opened.
    virtual engine::Event<const AdEvent&>& AdStarted() = 0;
    // An ad closed before its reward or success.
    virtual engine::Event<const AdEvent&>& AdSkipped() = 0;
    // An ad was watched to its reward or shown successfully.
    virtual engine::Event<const AdEvent&>& AdFinished() = 0;
    // Starts the SDK; once, at start-up. Throws when the service cannot start.
    virtual void Init() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewarded() = 0;
    // Shows an ad at the placement (blank: the SDK's default); the result goes to onVideoFinished (may be
    // empty).
    virtual void ShowInterstitial(const std::string& placement, VideoFinished onVideoFinished) = 0;
    virtual engine::net::Task<AdViewResult> ShowInterstitialAsync(std::string placement) = 0;
    virtual void ShowRewardedVideo(const std::string& placement, VideoFinished onVideoFinished) = 0;
    virtual engine::net::Task<AdViewResult> ShowRewardedVideoAsync(std::string placement) = 0;
};

} // namespace Ads::Service
