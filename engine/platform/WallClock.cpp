/*
 * Formats a time point as local time with zero-padded fields. tm_year counts from 1900 and tm_mon
 * from 0, so 124 and 0 print as 2024/01.
 */
#include "engine/platform/WallClock.h"

#include <cstdio>
#include <ctime>

namespace engine::platform {

std::string WallClock::localText(TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace engine::platform
