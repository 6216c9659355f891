#pragma once
// What an ad notification reports: the placement, the ad network that served the ad and the
// impression's revenue (none when the SDK gives none). Valid during the callback only.

#include <optional>
#include <string>

namespace Ads::Service {

struct AdEvent {
    std::string Placement;
    std::string Network;
    std::optional<float> Revenue;
};

} // namespace Ads::Service
