#pragma once
// Runs an action once after a delay in game time, as a routine owned by a component.

#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class Component;
}

namespace Veskal {

class Coroutines {
public:
    // Starts on `obj` a routine that waits `dt` seconds of game time and then calls `func` once;
    // nothing runs when obj's object is destroyed or deactivated first.
    static void DoAfterTime(engine::Component* obj, float dt, std::function<void()> func);
    static engine::Routine DoAfterTimeCoroutine(float dt, std::function<void()> func);
};

} // namespace Veskal
