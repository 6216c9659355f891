#pragma once
// The task runner: holds the started root tasks, each owned by a component or by the engine, and resumes
// every task whose wait has ended, in the net module's phase of the frame (see NetSystem.h). A task owned
// by a component is cancelled (its frames destroyed) once the component is destroyed; every task is
// cancelled when the engine shuts down.

#include "engine/core/Object.h"
#include "engine/net/Task.h"

#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
} // namespace engine

namespace engine::net {

class Tasks {
public:
    Tasks() = default;
    Tasks(const Tasks&) = delete;
    Tasks& operator=(const Tasks&) = delete;
    ~Tasks();

    // Starts the task at once, up to its first wait, owned by `owner` (null: the engine). Returns a task
    // that ends with it, to await or read; dropping it is fine (an error nobody reads is logged once).
    template <class T>
    Task<T> start(Task<T> task, Component* owner = nullptr) {
        ENGINE_ASSERT(task.frame_ && !task.frame_.promise().started);
        Task<T> observer(task.state_);
        auto frame = std::exchange(task.frame_, {});
        frame.promise().started = true;
        frame.promise().root = add(frame, owner);
        resumeRoot(frame.promise().root, frame);
        return observer;
    }

    // The phase: cancels the tasks of destroyed owners, ends the due waits, resumes what is queued (also
    // what those resumptions queue) until nothing is.
    void run();
    // Destroys every task (engine shutdown).
    void cancelAll();
    // Started tasks that have not ended.
    std::size_t count() const { return roots_.size(); }

    // Waits this many seconds of scaled time (stands still at time scale 0); at least until the next phase.
    struct Delay {
        Tasks* tasks;
        double seconds;
        std::coroutine_handle<> waiting;
        bool await_ready() const noexcept { return seconds <= 0; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            waiting = h;
            tasks->addTimer(seconds, h, h.promise().root);
        }
        void await_resume() { waiting = {}; }
        ~Delay() {
            if (waiting) tasks->removeTimer(waiting);
        }
    };
    Delay delay(double scaledSeconds) { return {this, scaledSeconds, {}}; }

    // Internal: the queue that completions feed (Task.h).
    void queue(std::coroutine_handle<> h, std::uint64_t root);

private:
    struct Root {
        std::coroutine_handle<> frame;
        Ref<Object> owner;
        bool owned = false;
    };
    struct Timer {
        double due;
        std::coroutine_handle<> h;
        std::uint64_t root;
    };
    struct Ready {
        std::coroutine_handle<> h;
        std::uint64_t root;
    };
    std::uint64_t add(std::coroutine_handle<> frame, Component* owner);
    void resumeRoot(std::uint64_t root, std::coroutine_handle<> h);
    void addTimer(double seconds, std::coroutine_handle<> h, std::uint64_t root);
    void removeTimer(std::coroutine_handle<> h);
    void cancel(std::uint64_t root);

    std::unordered_map<std::uint64_t, Root> roots_;
    std::vector<Timer> timers_;
    std::vector<Ready> ready_;
    std::vector<Ready> resuming_;
    std::uint64_t nextRoot_ = 0;
    std::size_t ownedCount_ = 0;
    bool closed_ = false;
};

} // namespace engine::net
