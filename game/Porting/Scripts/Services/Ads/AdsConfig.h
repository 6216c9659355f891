#pragma once
// The ad SDK's application keys, a data asset: data/ads/<name>.json, {"_baseKey": {"Key": "..."},
// "_androidKey": {...}, "_iosKey": {...}}. The keys live only there and are never logged.

#include "engine/core/Reflect.h"
#include "game/Porting/Scripts/Services/Ads/AdsPlatform.h"
#include "game/Porting/Scripts/Services/Ads/AdsPlatformKey.h"

#include <optional>
#include <string>

namespace Ads {

struct AdsConfig {
    ENGINE_RECORD(AdsConfig)
    ENGINE_FIELDS(_baseKey, _androidKey, _iosKey)

    AdsPlatformKey _baseKey;
    AdsPlatformKey _androidKey;
    AdsPlatformKey _iosKey;

    // IOS: the iOS key, Android: the Android key, any other: the base key.
    const AdsPlatformKey& GetPlatformKey(AdsPlatform platform) const;
    // The key of the platform the program runs on.
    const AdsPlatformKey& GetKey() const { return GetPlatformKey(RunningAdsPlatform()); }

    // Reads the asset; none, with one warning from `service`, when it is missing or malformed.
    static std::optional<AdsConfig> Load(const std::string& service, const std::string& name);
};

} // namespace Ads
