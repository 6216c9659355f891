/*
 * Turns show requests and ad network events into one result per request. Init subscribes to the
 * network and loads a first interstitial, and nothing can be shown until the network reports that
 * its initialization completed. A request then occupies the slot of its kind in pending_, and the
 * reward, success, failure or close event that comes next empties the slot through Finish. The
 * callback and awaitable forms share Show and these slots, so either form replaces the other.
 * Release ends what is still pending and undoes the subscriptions.
 */
#include "game/Porting/Scripts/Services/Ads/Service/MediationAdsService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "game/Porting/Scripts/Core/ApplicationEvents.h"
#include "game/Porting/Scripts/Core/ServiceContext.h"

#include <iostream>
#include <stdexcept>

namespace Ads::Service {

namespace {

void log(const std::string& line) { engine::Log::info("[MediationAdsService] " + line); }

} // namespace

const char* ToString(AdViewResult result) {
    switch (result) {
    case AdViewResult::Unavailable: return "Unavailable";
    case AdViewResult::Skipped: return "Skipped";
    case AdViewResult::WatchSuccess: return "WatchSuccess";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unavailable";
}

MediationAdsService::MediationAdsService() = default;

MediationAdsService::MediationAdsService(Core::IApplicationEvents* appEvents, std::optional<AdsConfig> config)
    : _config(std::move(config)), _appEvents(appEvents) {}

MediationAdsService::~MediationAdsService() { Release(); }

// False before Init and after Release, since network_ is null then.
bool MediationAdsService::IsRewardedVideoReady() const {
    return network_ && network_->isRewardedVideoAvailable();
}

bool MediationAdsService::IsInterstitialReady() const { return network_ && network_->isInterstitialReady(); }

void MediationAdsService::Init() {
    ENGINE_ASSERT(!network_); // once, by the application root
    log("Init");
    // Thrown before network_ is set, so after a failed Init the service still answers every
    // request with Unavailable.
    if (!_config) throw std::runtime_error("no AdsConfig, so no application key to start the SDK with");
    engine::platform::AdNetwork& sdk = engine::platform::ads();
    network_ = &sdk;
    sdk.validateIntegration();
    sdk.init(_config->GetKey().Key);
    EnsurePauseTracker();

    // Adds a handler and stores the call that removes it again. The handlers capture this, so
    // Release has to run those removals before the object goes.
    auto keep = [this](auto& event, auto handler) {
        const engine::EventToken token = event.add(std::move(handler));
        unsubscribe_.push_back([&event, token] { event.remove(token); });
    };
    using engine::platform::AdError;
    using engine::platform::AdInfo;
    keep(sdk.initializationCompleted, [this] {
        log("Initialized");
        _initialized = true;
    });
    keep(sdk.rewardedOpened, [this](const AdInfo& ad) { Raise(adStarted_, Rewarded, ad); });
    // A failed show ends the request without raising AdSkipped or AdFinished.
    keep(sdk.rewardedShowFailed,
         [this](const AdError&, const AdInfo&) { OnRewardedVideoFinished(AdViewResult::Unavailable); });
    keep(sdk.rewardedRewarded, [this](const AdInfo& ad) { OnRewarded(Rewarded, ad); });
    keep(sdk.interstitialOpened, [this](const AdInfo& ad) { Raise(adStarted_, Interstitial, ad); });
    keep(sdk.interstitialShowFailed,
         [this](const AdError&, const AdInfo&) { OnInterstitialFinished(AdViewResult::Unavailable); });
    keep(sdk.interstitialShown, [this](const AdInfo& ad) { OnRewarded(Interstitial, ad); });
    // An ad closed before its reward would otherwise leave its request waiting for good.
    keep(sdk.rewardedClosed, [this](const AdInfo& ad) { OnClosed(Rewarded, ad); });
    keep(sdk.interstitialClosed, [this](const AdInfo& ad) { OnClosed(Interstitial, ad); });
    sdk.loadInterstitial();
}

void MediationAdsService::EnsurePauseTracker() {
    if (!_appEvents) {
        engine::GameObject& tracker = engine::GameObject::create("[MediationAdsService]-PauseTracker");
        engine::SceneManager::keepAcrossLoads(tracker);
        _appEvents = &tracker.addComponent<Core::ApplicationEvents>();
    }
    // The token is kept for Release, because the events object can outlive this service.
    pauseToken_ = _appEvents->addApplicationPauseChanged([this](bool paused) {
        if (network_) network_->onApplicationPause(paused);
    });
}

void MediationAdsService::LoadInterstitial() {
    log("Load Interstitial video requested");
    if (network_) network_->loadInterstitial();
}

void MediationAdsService::LoadRewarded() {
    log("Load Rewarded video requested");
    if (network_) network_->loadRewardedVideo();
}

void MediationAdsService::ShowRewardedVideo(const std::string& placement, VideoFinished onVideoFinished) {
    Show(Rewarded, placement, std::move(onVideoFinished));
}

void MediationAdsService::ShowInterstitial(const std::string& placement, VideoFinished onVideoFinished) {
    Show(Interstitial, placement, std::move(onVideoFinished));
}

void MediationAdsService::Show(Kind kind, const std::string& placement, VideoFinished onVideoFinished,
                               std::optional<engine::net::CompletionSource<AdViewResult>> finished) {
    const bool rewarded = kind == Rewarded;
    if (rewarded)
        log("Rewarded video requested");
    else if (_initialized)
        log("Interstitial video requested");
    if (_initialized && (rewarded ? IsRewardedVideoReady() : IsInterstitialReady())) {
        // The new request takes the slot before the older one is answered. If A is pending when B
        // arrives, A gets Skipped and B stays in the slot for the network's events.
        Pending& p = pending_[kind];
        // The request this one replaces still gets its one result.
        auto earlierSource = std::exchange(p.finished, std::move(finished));
        auto earlierCallback = std::exchange(p.callback, std::move(onVideoFinished));
        // Finish leaves the placement in place, so an event arriving after the result can still
        // name it.
        p.placement = placement;
        if (earlierSource) earlierSource->trySetResult(AdViewResult::Skipped);
        if (earlierCallback) earlierCallback(AdViewResult::Skipped);
        if (rewarded)
            network_->showRewardedVideo(placement);
        else
            network_->showInterstitial(placement);
        return;
    }
    if (_initialized) log(rewarded ? "isRewardedVideoAvailable - False" : "isInterstitialAvailable - False");
    // Ends at once, and only this request: one already showing goes on.
    log(std::string(rewarded ? "OnRewardVideoFinished" : "OnInterstitialFinished") + " with result -> " +
        ToString(AdViewResult::Unavailable));
    // The source and callback come from the parameters and were never put in pending_, so Finish,
    // which would end the ad now showing, is not used here.
    if (finished) finished->trySetResult(AdViewResult::Unavailable);
    if (onVideoFinished) onVideoFinished(AdViewResult::Unavailable);
}

engine::net::Task<AdViewResult> MediationAdsService::ShowRewardedVideoAsync(std::string placement) {
    return ShowAsync(Rewarded, std::move(placement));
}

engine::net::Task<AdViewResult> MediationAdsService::ShowInterstitialAsync(std::string placement) {
    return ShowAsync(Interstitial, std::move(placement));
}

// The placement is taken by value because the coroutine can suspend and outlive the caller's
// string.
engine::net::Task<AdViewResult> MediationAdsService::ShowAsync(Kind kind, std::string placement) {
    if (!_initialized) co_return AdViewResult::Unavailable;
    if (pending_[kind].finished || pending_[kind].callback) Finish(kind, AdViewResult::Skipped);
    engine::net::CompletionSource<AdViewResult> source;
    // Reserves the slot during the wait below, so that a newer request or Release can complete
    // this one through the copy held there.
    pending_[kind].finished = source;
    if (kind == Interstitial && !IsInterstitialReady()) {
        co_await engine::net::delay(2);
        // Released or replaced meanwhile: the source holds the answer, and this service may be gone.
        if (source.done()) co_return source.task().result().value.value_or(AdViewResult::Skipped);
    }
    // The slot is emptied first, or Show would take this request's own source for an earlier one
    // and complete it as Skipped.
    pending_[kind].finished.reset();
    Show(kind, placement, {}, source);
    // Already done here means that Show found no ad ready and answered at once.
    if (source.done()) co_return AdViewResult::Unavailable;
    // Release may be what completes the source, so no member is used after this await.
    const auto result = co_await source.task();
    const AdViewResult r = result.value.value_or(AdViewResult::Skipped);
    std::cout << "[MediationAdsService] ViewAd hasResult " << ToString(r) << std::endl;
    co_return r;
}

// With nothing pending this only logs, so a late event of the network cannot give a request a
// second result.
void MediationAdsService::Finish(Kind kind, AdViewResult result) {
    log(std::string(kind == Rewarded ? "OnRewardVideoFinished" : "OnInterstitialFinished") +
        " with result -> " + ToString(result));
    Pending& p = pending_[kind];
    // Cleared before the call: a callback may ask for the next ad.
    auto finished = std::exchange(p.finished, std::nullopt);
    auto callback = std::exchange(p.callback, {});
    if (finished) finished->trySetResult(result);
    if (callback) callback(result);
}

void MediationAdsService::Raise(engine::Event<const AdEvent&>& event, Kind kind,
                                const engine::platform::AdInfo& info) {
    // Without listeners the event data is not built.
    if (event.empty()) return;
    AdEvent ad{pending_[kind].placement, info.network, std::nullopt};
    if (info.revenue) ad.Revenue = static_cast<float>(*info.revenue);
    event(ad);
}

// The result is given at the reward, not at the close. AdFinished is raised before Finish because
// the callback may show another ad, which would overwrite the placement that Raise reads.
void MediationAdsService::OnRewarded(Kind kind, const engine::platform::AdInfo& info) {
    ++pending_[kind].rewardedUnclosed;
    Raise(adFinished_, kind, info);
    Finish(kind, AdViewResult::WatchSuccess);
}

void MediationAdsService::OnClosed(Kind kind, const engine::platform::AdInfo& info) {
    Pending& p = pending_[kind];
    // Example: a reward raises the count to 1 and its callback requests another ad; the first ad's
    // close then lowers the count to 0 and returns, so the new request is not ended as Skipped.
    if (p.rewardedUnclosed > 0) {
        --p.rewardedUnclosed; // the close of an ad whose request has its result
        return;
    }
    // A close with no request waiting, such as one after a failed show, is not reported as a skip.
    if (!p.finished && !p.callback) return;
    Raise(adSkipped_, kind, info);
    Finish(kind, AdViewResult::Skipped);
}

// Each slot is emptied before its request is answered, as in Finish. Awaiting requests are
// completed even during the engine's shutdown; only the plain callbacks are held back then.
void MediationAdsService::Release() {
    for (Kind kind : {Rewarded, Interstitial}) {
        Pending& p = pending_[kind];
        if (auto source = std::exchange(p.finished, std::nullopt))
            source->trySetResult(AdViewResult::Skipped);
        auto callback = std::exchange(p.callback, {});
        // At the engine's shutdown nobody is resumed: the game is going.
        if (callback && !Core::ServiceContext::Clearing()) callback(AdViewResult::Skipped);
    }
    for (auto& leave : unsubscribe_) leave();
    unsubscribe_.clear();
    if (Core::IApplicationEvents* events = _appEvents.get())
        events->removeApplicationPauseChanged(pauseToken_);
    // From here on the ready checks return false and the load calls only log.
    network_ = nullptr;
}

} // namespace Ads::Service
