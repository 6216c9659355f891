#pragma once
// The wall clock: the date and time of the machine, which game state never reads (runs stay
// deterministic); services stamp reports with it. Tests set the time it reports.

#include <chrono>
#include <optional>
#include <string>

namespace engine::platform {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const { return override_ ? *override_ : std::chrono::system_clock::now(); }
    // The local time as "yyyy/MM/dd HH:mm:ss", digits and separators the same in every locale.
    std::string localText() const { return localText(now()); }
    static std::string localText(TimePoint t);
    // Makes now() report `t` until cleared (nullopt).
    void setOverride(std::optional<TimePoint> t) { override_ = t; }

private:
    std::optional<TimePoint> override_;
};

} // namespace engine::platform
