#pragma once
// One run of the timelamp program as its options describe it: the engine on the data folder, the
// screenshot, replay and recording, the first scene, the start of a game; then frames, each followed
// by its state-hash line when one is due, and the state dump at the end. The program and the replay
// tests run the game through this, so a recording plays the same in both.

#include "app/Options.h"
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace app {

class Session {
public:
    explicit Session(Options options);
    ~Session();

    // Boots the run: 0 when it is up, else the program's exit status with `error` set to one line.
    int start(std::string& error);
    // Runs one frame (after a successful start), then logs the state hash when --state-hash is due
    // (frame count a multiple of N).
    void step();
    // Whether the frames of --frames have run or the game asked to quit.
    bool done() const;
    int framesRun() const { return frames_; }
    // Ends the run: writes --dump-state (false when it cannot be written, with one log warning).
    bool finish();

    engine::Engine& engine() { return *engine_; }

private:
    Options options_;
    std::unique_ptr<engine::Engine> engine_;
    int frames_ = 0;
};

} // namespace app
