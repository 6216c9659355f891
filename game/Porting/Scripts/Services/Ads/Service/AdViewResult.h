#pragma once
// The outcome of one ad request.

namespace Ads::Service {

enum class AdViewResult { Unavailable = 0, Skipped = 1, WatchSuccess = 2 };

// The member's name, as log lines print it.
const char* ToString(AdViewResult result);

} // namespace Ads::Service
