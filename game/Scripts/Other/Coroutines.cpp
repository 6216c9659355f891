/*
 * Delays a call by starting a waiting routine on the given component; with a null component the
 * call is dropped.
 */
#include "game/Scripts/Other/Coroutines.h"

#include "engine/core/Component.h"

namespace Veskal {

void Coroutines::DoAfterTime(engine::Component* obj, float dt, std::function<void()> func) {
    if (!obj) return;
    obj->startRoutine(DoAfterTimeCoroutine(dt, std::move(func)));
}

// Both parameters are taken by value, so they live in the coroutine's frame and outlast the caller
// during the wait.
engine::Routine Coroutines::DoAfterTimeCoroutine(float dt, std::function<void()> func) {
    co_await engine::wait::seconds(dt);
    if (func) func();
}

} // namespace Veskal
