#pragma once
// The platform module: the ad network stand-in, the wall clock, and in windowed runs the browser that
// opens links (Application::openUrl). Its phase is the input step at order 15, after the input system
// (10, which turns the window's minimise, focus and close into the application's pause, focus and
// quit) and before the net module's task resumption (25), so a task awaiting an ad resumes in the frame
// of the ad's event.

#include "engine/core/Engine.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/WallClock.h"

namespace engine::platform {

class PlatformSystem : public System {
public:
    explicit PlatformSystem(Engine& engine);
    ~PlatformSystem() override;

    void input() override;

    AdNetwork& ads() { return ads_; }
    WallClock& wallClock() { return clock_; }

private:
    AdNetwork ads_;
    WallClock clock_;
    bool ownsLinkOpener_ = false;
};

// The running engine's.
AdNetwork& ads();
WallClock& wallClock();

} // namespace engine::platform
