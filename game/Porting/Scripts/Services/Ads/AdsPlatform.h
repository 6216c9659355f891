#pragma once
// The platforms the ad SDK has application keys for.

#include <string_view>

namespace Ads {

enum class AdsPlatform { Unknown = 0, Android = 1, IOS = 2 };

// The platform of an engine platform name ("Android", "iOS"); any other is Unknown.
AdsPlatform AdsPlatformOf(std::string_view platformName);
// The platform the program runs on.
AdsPlatform RunningAdsPlatform();

} // namespace Ads
