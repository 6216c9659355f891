#pragma once
// Internal: the bookkeeping of one started routine.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {

struct RoutineState {
    enum class Wait {
        None,
        NextFrame,
        ScaledSeconds,
        RealSeconds,
        Condition,
        EndOfFrame,
        FixedStep,
        Routine
    };

    std::uint64_t id = 0;
    ObjectId owner;
    std::coroutine_handle<Routine::promise_type> handle;
    Wait kind = Wait::None;
    int suspendFrame = 0;
    double resumeAt = 0;
    std::function<bool()> condition;
    bool conditionExpected = true;
    std::uint64_t waitingFor = 0; // routine awaited
    std::uint64_t parent = 0;     // routine resumed when this one ends
    bool running = false;
    bool stopped = false;
};

} // namespace engine
