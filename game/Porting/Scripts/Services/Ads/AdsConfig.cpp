/*
 * Loads the ad keys from a JSON asset and picks the one for the running platform. The platform
 * name becomes an enum value first, and that value selects the key.
 */
#include "game/Porting/Scripts/Services/Ads/AdsConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/PlainJson.h"
#include "engine/io/AssetPath.h"
#include "engine/io/JsonFile.h"

namespace Ads {

// The match is exact and case-sensitive: "android" would give Unknown, and so the base key.
AdsPlatform AdsPlatformOf(std::string_view platformName) {
    if (platformName == "Android") return AdsPlatform::Android;
    if (platformName == "iOS") return AdsPlatform::IOS;
    return AdsPlatform::Unknown;
}

AdsPlatform RunningAdsPlatform() { return AdsPlatformOf(engine::Application::platform()); }

const AdsPlatformKey& AdsConfig::GetPlatformKey(AdsPlatform platform) const {
    switch (platform) {
    case AdsPlatform::IOS: return _iosKey;
    case AdsPlatform::Android: return _androidKey;
    default: return _baseKey;
    }
}

// Path, file and record are checked in turn, and the first failure returns nullopt, so a caller
// never gets a half-filled config.
std::optional<AdsConfig> AdsConfig::Load(const std::string& service, const std::string& name) {
    const auto path = engine::io::assetPath(service, "ads", name, ".json");
    if (!path) return std::nullopt;
    const auto doc = engine::io::readJsonFile(service, *path);
    if (!doc) return std::nullopt;
    AdsConfig config;
    // The warning names the file only: the values are keys.
    if (!doc->is_object() || !engine::data::fromJson(doc->dump(), config)) {
        engine::Log::warning("[" + service + "] " + *path + ": not an AdsConfig record");
        return std::nullopt;
    }
    return config;
}

} // namespace Ads
