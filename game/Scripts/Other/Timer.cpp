/*
 * Compares an absolute deadline with game time on demand: nothing here ticks, so an action runs
 * only inside a call to Next or Pause. Pausing turns the deadline into time left, and Resume turns
 * it back.
 */
#include "game/Scripts/Other/Timer.h"

#include "engine/core/Time.h"

namespace Veskal {

void Timer::Reset(float endTime_, std::function<void()> endAction_) {
    endAction = std::move(endAction_);
    isActive = true;
    pauseTime = -1;
    endTime = endTime_;
}

void Timer::Reset() {
    isActive = false;
    pauseTime = -1;
}

bool Timer::CheckNext() const { return isActive && pauseTime < 0 && engine::Time::time() > endTime; }

bool Timer::Next() {
    if (!CheckNext()) return false;
    // The action may re-arm the timer; the disarm below still follows, as callers expect.
    if (endAction) {
        // Runs a copy, since an action that calls Reset would replace the function object while it
        // executes.
        auto action = endAction;
        action();
    }
    isActive = false;
    return true;
}

void Timer::Pause() {
    if (!isActive) return;
    if (Next()) return;
    if (pauseTime < 0) pauseTime = endTime - engine::Time::time();
}

void Timer::Resume() {
    if (pauseTime < 0) return;
    endTime = engine::Time::time() + pauseTime;
    pauseTime = -1;
}

float Timer::RemainingTime() const { return endTime - engine::Time::time(); }

} // namespace Veskal
