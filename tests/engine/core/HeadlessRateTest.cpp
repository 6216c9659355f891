// The headless frame step follows the project's frame rate in build.json until a target is set.

#include "support/EngineFixture.h"

#include "engine/io/Files.h"

using namespace engine;

namespace {

// Builds a fresh engine for each case from a project folder written on the spot. A missing rate
// quietly gives 90, while a negative or non-numeric one gives 90 and a warning.
TEST(HeadlessRate, TheProjectsFrameRateSetsTheStepAndABadOneFallsBackWithOneWarning) {
    struct Case {
        const char* build;
        double step;
        int warnings;
    };
    const Case cases[] = {
        {R"({"targetFrameRate":30})", 1.0 / 30, 0},
        {R"({})", 1.0 / 90, 0},
        {R"({"targetFrameRate":-5})", 1.0 / 90, 1},
        {R"({"targetFrameRate":"fast"})", 1.0 / 90, 1},
    };
    for (const Case& c : cases) {
        testsupport::TempDir data, user;
        ASSERT_TRUE(io::createDirectories(data.path() + "/project"));
        ASSERT_TRUE(io::writeTextAtomic(data.path() + "/project/build.json", c.build));
        // Empty but valid, so that the warnings counted below come from build.json alone.
        for (const char* other : {"tags.json", "physics.json"})
            ASSERT_TRUE(io::writeTextAtomic(data.path() + "/project/" + other, "{}"));
        Log::setEcho(false);
        // Must exist before the engine, whose constructor reads the project and may warn.
        Log::Capture log;
        EngineOptions o;
        o.dataDir = data.path();
        o.userDir = user.path();
        o.logToFile = false;
        Engine e(o);
        EXPECT_DOUBLE_EQ(Time::headlessFrameStep(), c.step) << c.build;
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings) << c.build;
        // The next case expects its own step again, so a target must not carry over into a new
        // engine.
        Time::setTargetFrameRate(50);
        EXPECT_DOUBLE_EQ(Time::headlessFrameStep(), 1.0 / 50) << "a target overrides the project";
    }
}

} // namespace
