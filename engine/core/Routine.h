#pragma once
// Routines: C++20 coroutines started on a component, which owns them. They wait a frame, scaled or
// real seconds, a condition, the end of the frame, the next fixed step, or another routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Component;
struct RoutineState;

// The return type of a routine method. Not started until handed to Component::startRoutine
// (or awaited from another routine, which then runs it on the same component and waits for it).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(h_); }
    // Hands the coroutine over; the caller becomes responsible for destroying it.
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine from a routine runs it on the same component and waits for its end.
    bool await_ready() const { return !h_; }
    bool await_suspend(std::coroutine_handle<promise_type> awaiting);
    void await_resume() const {}

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// Identifies a started routine; empty when default constructed. Awaiting it waits until it ends.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has neither finished nor been stopped.
    bool running() const;

    bool await_ready() const { return !running(); }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const {}
};

namespace wait {

enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Condition, EndOfFrame, FixedStep };

struct Awaiter {
    Kind kind = Kind::NextFrame;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const;
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const {}
};

// Resumes in the next frame's routine phase.
Awaiter nextFrame();
// Resumes once this many seconds of scaled time have passed; stands still at time scale 0.
Awaiter seconds(double s);
// Resumes once this many seconds of unscaled time have passed.
Awaiter realSeconds(double s);
// Resumes in the first routine phase in which the condition holds (checked each frame).
Awaiter until(std::function<bool()> condition);
// Resumes in the first routine phase in which the condition no longer holds.
Awaiter whileTrue(std::function<bool()> condition);
// Resumes at the end of the current frame, after rendering.
Awaiter endOfFrame();
// Resumes after the next fixed step.
Awaiter fixedStep();

} // namespace wait
} // namespace engine
