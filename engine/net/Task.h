#pragma once
// Tasks: C++20 coroutines that carry a value or an error. A task coroutine does not run until it is
// started on the runner (engine/net/Tasks.h) or awaited by another task; a completion source makes a
// task that some other code completes (an HTTP request, an ad). Whatever a task waits for, it resumes
// on the main thread in the runner's phase of the frame, never inside the call that completed it.
//
//   net::Task<int> answer() { auto r = co_await net::http().send(request); co_return r.value->status; }
//   net::tasks().start(answer(), this); // owned by this component: cancelled when it is destroyed

#include "engine/core/Assert.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace engine::net {

// What a task ends with: a value, or a non-empty error.
template <class T>
struct Result {
    std::optional<T> value;
    std::string error;
    bool ok() const { return error.empty(); }
};
template <>
struct Result<void> {
    std::string error;
    bool ok() const { return error.empty(); }
};

namespace detail {

// Queues a coroutine of the root task `root` to resume in the runner's phase (Tasks.cpp).
void queueResume(std::coroutine_handle<> h, std::uint64_t root);
// Logs an error that no one awaited or read (Tasks.cpp).
void logUnobserved(const std::string& error);

struct StateBase {
    bool done = false;
    bool observed = false;
    std::string error;
    std::coroutine_handle<> waiter; // the one coroutine awaiting this task
    std::uint64_t waiterRoot = 0;

    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    ~StateBase() {
        if (done && !error.empty() && !observed) logUnobserved(error);
    }
    void finish() {
        done = true;
        if (waiter) queueResume(std::exchange(waiter, {}), waiterRoot);
    }
    void fail(std::string message) {
        error = message.empty() ? "failed" : std::move(message);
        finish();
    }
};

template <class T>
struct State : StateBase {
    std::optional<T> value;
    Result<T> take() {
        observed = true;
        return {value, error};
    }
};
template <>
struct State<void> : StateBase {
    Result<void> take() {
        observed = true;
        return {error};
    }
};

// The part of every task promise the runner reads: which root task the coroutine runs in.
struct PromiseBase {
    std::uint64_t root = 0;
    bool started = false;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
};

template <class T, class Promise>
struct ReturnValue {
    void return_value(T v) {
        auto& state = static_cast<Promise*>(this)->state;
        state->value = std::move(v);
        state->finish();
    }
};
template <class Promise>
struct ReturnValue<void, Promise> {
    void return_void() { static_cast<Promise*>(this)->state->finish(); }
};

} // namespace detail

class Tasks;

template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase, detail::ReturnValue<T, promise_type> {
        std::shared_ptr<detail::State<T>> state = std::make_shared<detail::State<T>>();

        Task get_return_object() {
            Task t(state);
            t.frame_ = std::coroutine_handle<promise_type>::from_promise(*this);
            return t;
        }
        void unhandled_exception() {
            try {
                throw;
            } catch (const std::exception& e) {
                state->fail(e.what());
            } catch (...) {
                state->fail("unknown exception");
            }
        }
        // A frame destroyed before its end was cancelled (its owner went, or the engine shut down): an
        // awaiting task elsewhere learns it, and nobody has to read the error.
        ~promise_type() {
            if (state->done) return;
            state->observed = true;
            state->fail("cancelled");
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<detail::State<T>> state) : state_(std::move(state)) {}
    Task(Task&& o) noexcept
        : state_(std::move(o.state_)), frame_(std::exchange(o.frame_, {})),
          awaiting_(std::exchange(o.awaiting_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            release();
            state_ = std::move(o.state_);
            frame_ = std::exchange(o.frame_, {});
            awaiting_ = std::exchange(o.awaiting_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { release(); }

    // False for a default-constructed task.
    bool valid() const { return state_ != nullptr; }
    bool done() const { return state_ && state_->done; }
    // The value or the error once done (reading it counts as awaiting it); asserted done.
    Result<T> result() const {
        ENGINE_ASSERT(done());
        return state_->take();
    }

    bool await_ready() const noexcept { return !state_ || state_->done; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) {
        ENGINE_ASSERT(!state_->waiter); // one awaiter at a time
        state_->waiter = awaiting;
        state_->waiterRoot = awaiting.promise().root;
        awaiting_ = awaiting;
        if (frame_ && !frame_.promise().started) {
            frame_.promise().started = true;
            frame_.promise().root = awaiting.promise().root;
            return frame_;
        }
        return std::noop_coroutine();
    }
    Result<T> await_resume() {
        awaiting_ = {};
        if (!state_) return {{}, "empty task"};
        return state_->take();
    }

private:
    friend class Tasks;
    void release() {
        if (state_ && awaiting_ && state_->waiter == awaiting_) state_->waiter = {};
        awaiting_ = {};
        if (frame_) std::exchange(frame_, {}).destroy();
    }

    std::shared_ptr<detail::State<T>> state_;
    std::coroutine_handle<promise_type> frame_; // owned; empty for a source's task or a started one
    std::coroutine_handle<> awaiting_;          // the coroutine suspended on this task, if any
};

// Completes a task from outside a coroutine. Only the first completion counts.
template <class T>
class CompletionSource {
public:
    CompletionSource() : state_(std::make_shared<detail::State<T>>()) {}

    // A task that ends when this source is completed; there may be several.
    Task<T> task() const { return Task<T>(state_); }
    bool done() const { return state_->done; }

    template <class U = T>
    requires(!std::is_void_v<U>) bool trySetResult(U value) {
        if (state_->done) return false;
        state_->value = std::move(value);
        state_->finish();
        return true;
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool trySetResult() {
        if (state_->done) return false;
        state_->finish();
        return true;
    }
    bool trySetError(std::string error) {
        if (state_->done) return false;
        state_->fail(std::move(error));
        return true;
    }

private:
    std::shared_ptr<detail::State<T>> state_;
};

} // namespace engine::net
