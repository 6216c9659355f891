/*
 * Answers time queries from the bound Clock, or from a static default when none is bound, so the
 * accessors work without an engine. Settings made while unbound stay in the default and do not
 * carry over to a clock bound later.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
Clock* g_clock = nullptr;

Clock& fallback() {
    static Clock c;
    return c;
}
} // namespace

Clock& Time::clock() { return g_clock ? *g_clock : fallback(); }
void Time::bind(Clock* c) { g_clock = c; }

float Time::time() { return static_cast<float>(clock().inFixedStep ? clock().fixedTime : clock().time); }
double Time::timeAsDouble() { return clock().inFixedStep ? clock().fixedTime : clock().time; }
float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
float Time::timeScale() { return clock().timeScale; }
void Time::setTimeScale(float scale) { clock().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return clock().frameCount; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
// Subtracts in double before narrowing, which keeps precision late in a run; inside a fixed step
// it counts from fixedTime.
float Time::timeSinceLevelLoad() { return static_cast<float>(timeAsDouble() - clock().levelLoadTime); }
float Time::maximumDeltaTime() { return clock().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float seconds) {
    // Never below the fixed step: with a step of 0.02, passing 0.01 stores 0.02.
    clock().maximumDeltaTime = std::max(seconds, clock().fixedDeltaTime);
}
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
int Time::vSyncCount() { return clock().vSyncCount; }
void Time::setVSyncCount(int count) { clock().vSyncCount = std::clamp(count, 0, 4); }

double Time::headlessFrameStep() {
    int fps = clock().targetFrameRate;
    // Zero and negative targets count as unset: -1 with a project rate of 90 gives 1/90 s, a
    // target of 60 gives 1/60 s.
    return 1.0 / (fps > 0 ? fps : clock().projectFrameRate);
}

} // namespace engine
