#pragma once
// A one-shot countdown to an absolute game time that runs an action when it expires; can be paused.

#include <functional>

namespace Veskal {

class Timer {
public:
    bool isActive = false;
    float endTime = 0;
    std::function<void()> endAction;
    // Negative: running; zero or more: paused, holding the time that was left.
    float pauseTime = -1;

    // Arms the timer to expire at `endTime` (game time now plus a duration) and run `endAction`.
    void Reset(float endTime, std::function<void()> endAction);
    // Disarms it.
    void Reset();
    // True exactly once: armed, running and strictly past `endTime`; runs the action, then disarms.
    bool Next();
    // The test of Next without any effect.
    bool CheckNext() const;
    // Consumes a due expiry; otherwise holds the time left (a second pause keeps the first).
    void Pause();
    // Restarts a paused timer with the time that was left.
    void Resume();
    // endTime minus now, whether armed, running or paused.
    float RemainingTime() const;
};

} // namespace Veskal
