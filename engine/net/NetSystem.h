#pragma once
// The net module: the HTTP client and the task runner of the engine, as plain classes it owns. Its phase
// is the input step (step 2 of the frame) at order 25, after the input system (10), the platform
// module's ad events (15) and the UI's events (20), before the fixed steps: replies are collected, then every
// task whose wait has ended resumes, so resumed code sees this frame's input and the updates see what the
// tasks did. Outside requests go through libcurl only when the engine allows them (EngineOptions::network:
// the program's windowed runs, never a replay); headless runs and tests have no transport unless they set
// one.

#include "engine/core/Engine.h"
#include "engine/net/Http.h"
#include "engine/net/Tasks.h"

namespace engine::net {

class NetSystem : public System {
public:
    explicit NetSystem(Engine& engine);
    ~NetSystem() override;

    void input() override;
    void shutdown() override;

    Http& http() { return http_; }
    Tasks& tasks() { return tasks_; }

private:
    Tasks tasks_;
    Http http_; // after the runner: requests still open at the end fail into cancelled tasks
};

// The running engine's client and runner.
Http& http();
Tasks& tasks();

// Starts a task on the running engine's runner, owned by `owner` (see Tasks::start).
template <class T>
Task<T> start(Task<T> task, Component* owner = nullptr) {
    return tasks().start(std::move(task), owner);
}
// Waits this many seconds of scaled time.
inline Tasks::Delay delay(double scaledSeconds) { return tasks().delay(scaledSeconds); }

} // namespace engine::net
