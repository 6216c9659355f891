/*
 * Imitates an ad SDK with a queue of timed callbacks. Calls such as init and the show methods set
 * flags and push closures through later; events fire only when deliver is called and finds them
 * due. initialized_, showing_ and interstitialLoaded_ decide whether an ad can be shown, and the
 * configured mode decides how it ends. readAdSettings builds those settings from JSON.
 */
#include "engine/platform/AdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/OrderedJson.h"

#include <algorithm>

namespace engine::platform {
namespace {

double now() { return Time::clock().realtime; }

// True for an empty string as well, since all_of holds on an empty range. The character range runs
// from tab to carriage return.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

} // namespace

void AdNetwork::validateIntegration() const {
    Log::info("[AdNetwork] integration: the stand-in network, no SDK adapter is installed");
}

void AdNetwork::init(const std::string& appKey) {
    // Tested on the start, not the completion, so a second init before the first event is ignored
    // too.
    if (initStarted_) return;
    initStarted_ = true;
    // The key names the application to a real network; the stand-in has none to send it to.
    Log::info(std::string("[AdNetwork] init with ") + (appKey.empty() ? "no" : "an") + " application key");
    // Zero seconds still goes through the queue. The flag is set just before the event, so
    // handlers already see the network as initialized.
    later(0, [this] {
        initialized_ = true;
        initializationCompleted();
    });
}

bool AdNetwork::isRewardedVideoAvailable() const {
    // False while an ad is showing, which keeps two ads from overlapping.
    return initialized_ && !showing_ && settings_.mode != AdMode::Unavailable;
}

bool AdNetwork::isInterstitialReady() const { return isRewardedVideoAvailable() && interstitialLoaded_; }

void AdNetwork::loadRewardedVideo() {}

void AdNetwork::loadInterstitial() {
    if (settings_.mode == AdMode::Unavailable) return;
    // Reads initialized_ at delivery, not at the call. A load requested right after init therefore
    // succeeds, because the init entry is ahead of it in the queue.
    later(0, [this] { interstitialLoaded_ = initialized_; });
}

void AdNetwork::showRewardedVideo(const std::string& placement) { show(true, placement); }
void AdNetwork::showInterstitial(const std::string& placement) { show(false, placement); }

// Due times are not shifted by a pause; entries that are overdue fire in the first deliver after
// it ends.
void AdNetwork::onApplicationPause(bool paused) { paused_ = paused; }

AdInfo AdNetwork::info(const std::string& placement) const {
    return {blank(placement) ? defaultPlacement : placement, settings_.network, settings_.revenue};
}

void AdNetwork::show(bool rewarded, const std::string& placement) {
    // The closures below copy this value, so a configure call during the ad does not change what
    // its events report.
    const AdInfo ad = info(placement);
    const bool ready = rewarded ? isRewardedVideoAvailable() : isInterstitialReady();
    if (!ready || settings_.mode == AdMode::FailsToShow) {
        // 520 means an ad was available but the mode makes it fail; 509 means none was available.
        const AdError error{ready ? 520 : 509, ready ? "the ad failed to show" : "no ad to show"};
        later(0, [this, rewarded, ad, error] {
            (rewarded ? rewardedShowFailed : interstitialShowFailed)(error, ad);
        });
        return;
    }
    // Set at once rather than with the opened event, so a second show before the next deliver is
    // refused.
    showing_ = true;
    // A load serves one show; the next interstitial needs loadInterstitial again.
    if (!rewarded) interstitialLoaded_ = false;
    later(0, [this, rewarded, ad] { (rewarded ? rewardedOpened : interstitialOpened)(ad); });
    const bool watched = settings_.mode == AdMode::Rewarding;
    // With showSeconds at 3, the opened event is due immediately and this closure three seconds
    // later.
    later(settings_.showSeconds, [this, rewarded, ad, watched] {
        // Cleared before the events so that a handler can already start another rewarded video.
        showing_ = false;
        // Rewarding fires the reward or shown event and then the close; ClosedEarly fires the
        // close alone.
        if (watched) (rewarded ? rewardedRewarded : interstitialShown)(ad);
        (rewarded ? rewardedClosed : interstitialClosed)(ad);
    });
}

void AdNetwork::later(double seconds, std::function<void()> fire) {
    due_.push_back({now() + seconds, std::move(fire)});
}

void AdNetwork::deliver() {
    if (paused_ || due_.empty()) return;
    // Events caused by these callbacks join the list and wait for the next phase.
    const double t = now() + 1e-9;
    std::vector<Due> ready;
    // Due entries are moved out before any of them runs, because a callback may call later and
    // grow due_. They fire in queue order, even if a later entry had the earlier due time.
    std::erase_if(due_, [&](Due& d) {
        if (d.at > t) return false;
        ready.push_back(std::move(d));
        return true;
    });
    for (Due& d : ready) d.fire();
}

std::optional<AdMode> adModeNamed(std::string_view name) {
    static const std::pair<const char*, AdMode> modes[] = {{"unavailable", AdMode::Unavailable},
                                                           {"rewarding", AdMode::Rewarding},
                                                           {"closedEarly", AdMode::ClosedEarly},
                                                           {"failsToShow", AdMode::FailsToShow}};
    for (const auto& [n, mode] : modes)
        if (name == n) return mode;
    return std::nullopt;
}

bool readAdSettings(const std::string& jsonText, AdSettings& out, std::string& error) {
    io::OrderedJson doc;
    if (!io::parseOrderedJson(jsonText, doc, error)) return false;
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled locally and moved to the output at the end, so a failed read leaves the caller's
    // settings untouched.
    AdSettings s;
    std::string mode = "unavailable";
    double revenue = 0;
    bool hasRevenue = false;
    if (!io::readField(doc, "mode", mode, error) ||
        !io::readField(doc, "showSeconds", s.showSeconds, error) ||
        !io::readField(doc, "network", s.network, error) ||
        !io::readField(doc, "revenue", revenue, error, &hasRevenue))
        return false;
    const auto named = adModeNamed(mode);
    if (!named) {
        error = "mode: unknown mode '" + mode + "'";
        return false;
    }
    // Zero is accepted and makes the ad due to close as soon as it opens.
    if (s.showSeconds < 0) {
        error = "showSeconds: negative";
        return false;
    }
    s.mode = *named;
    // The flag tells an absent revenue from an explicit 0.
    if (hasRevenue) s.revenue = revenue;
    out = std::move(s);
    return true;
}

} // namespace engine::platform
