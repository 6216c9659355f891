#pragma once
// A test's run of an input recording under tests/replays/ through app::Session, exactly as the replay
// test runs it (its "#! options", a fresh user folder, its "#! after" prelude), stopping at chosen
// frames, or at the frame something happens, to check what the recorded input did.

#include "support/EngineFixture.h"
#include "support/ReplayHeader.h"

#include "app/Session.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace testsupport {

class RecordedRun : public ::testing::Test {
protected:
    // Starts the run of tests/replays/<stem>.rec.
    void play(const std::string& stem);
    int frame();
    // Runs the recording up to frame n.
    void to(int n);
    // Runs frame by frame until `done` holds, at most up to frame `last`; false when it never did.
    bool until(const std::function<bool()>& done, int last);
    // The whole recording; it must end in `scene`.
    void toTheEnd(const std::string& scene);
    // The level `scene` is up with the boy in it (also after a reload).
    static bool inLevel(const std::string& scene);

    ReplayHeader header_;
    TempDir user_;
    std::unique_ptr<app::Session> session_;
};

} // namespace testsupport
