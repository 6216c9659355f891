#pragma once
// An ad SDK application key, as the AdsConfig asset stores it.

#include "engine/core/Reflect.h"

#include <string>

namespace Ads {

struct AdsPlatformKey {
    ENGINE_RECORD(AdsPlatformKey)
    ENGINE_FIELDS(Key)

    std::string Key;
};

} // namespace Ads
