/*
 * Checks where a log line goes: to the open file, to standard error and to each live Log::Capture.
 * File, echo switch and frame number are process-wide state, so the fixture sets them before each
 * test and puts them back afterwards. File tests read the log back through a stream of their own
 * while it is still open, which shows that lines are flushed as they are written.
 */
#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using engine::Log;
using engine::LogLevel;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the very end adds no empty last entry, so the size is the number of log lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sends file descriptor 2 to a file while it lives, to see what the log echoes.
class StderrRedirect {
public:
    // The duplicate in saved_ keeps the real standard error open. Once dup2 has made descriptor 2
    // refer to the file, the extra descriptor is no longer needed.
    explicit StderrRedirect(const fs::path& path) : saved_(::dup(2)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrRedirect() {
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    StderrRedirect(const StderrRedirect&) = delete;
    StderrRedirect& operator=(const StderrRedirect&) = delete;

private:
    int saved_;
};

// Each test gets its own folder and leaves the log as it found it: echo on, no file, frame 0.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders; remove_all then clears what an earlier process with the same id may
        // have left.
        dir_ = fs::temp_directory_path() / ("timelamp-log-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::setEcho(false);
        Log::setFrame(0);
    }
    void TearDown() override {
        // An empty path closes the log file, which has to happen before its folder is deleted.
        engine::io::openLogFile("");
        Log::setEcho(true);
        Log::setFrame(0);
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(LogTest, FileGetsFormattedLinesAppendedAfterExistingText) {
    const fs::path path = dir_ / "game.log";
    // The temporary stream is destroyed at the end of this statement, so its text is on disk
    // before the log opens the file.
    std::ofstream(path) << "earlier run\n";
    ASSERT_TRUE(engine::io::openLogFile(path.string()));
    Log::setFrame(7);
    Log::info("hello");
    Log::setFrame(8);
    Log::warning("[Audio] bank missing");
    // The percent sign must come through unchanged: a message is text, not a format string.
    Log::error("boom: 50% done");
    Log::write(LogLevel::Info, "via write");
    // Visible before the file is closed, as after a crash.
    EXPECT_EQ(readFile(path), "earlier run\n"
                              "[frame 7] INFO: hello\n"
                              "[frame 8] WARNING: [Audio] bank missing\n"
                              "[frame 8] ERROR: boom: 50% done\n"
                              "[frame 8] INFO: via write\n");

    ASSERT_TRUE(engine::io::openLogFile(""));
    Log::info("after close");
    EXPECT_EQ(readFile(path).find("after close"), std::string::npos);
}

TEST_F(LogTest, FileThatCannotBeOpenedKeepsTheCurrentOneAndIsReported) {
    const fs::path path = dir_ / "game.log";
    ASSERT_TRUE(engine::io::openLogFile(path.string()));
    // Started after the first open, so it holds just the warning about the bad path and the line
    // that follows.
    Log::Capture capture;
    // The parent folder does not exist, and opening a log file does not create it.
    const fs::path bad = dir_ / "missing-folder" / "x.log";
    EXPECT_FALSE(engine::io::openLogFile(bad.string()));
    Log::info("still here");

    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines()[0].message.rfind("[Log] ", 0), 0u);
    EXPECT_TRUE(capture.contains(bad.string()));
    const std::vector<std::string> lines = splitLines(readFile(path));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "[frame 0] INFO: still here");
}

TEST_F(LogTest, SwitchingFilesMovesFurtherLines) {
    const fs::path first = dir_ / "a.log";
    const fs::path second = dir_ / "b.log";
    ASSERT_TRUE(engine::io::openLogFile(first.string()));
    Log::info("one");
    ASSERT_TRUE(engine::io::openLogFile(second.string()));
    Log::info("two");
    // An exact match: neither "two" nor a note about the switch may end up in the first file.
    EXPECT_EQ(readFile(first), "[frame 0] INFO: one\n");
    EXPECT_EQ(readFile(second), "[frame 0] INFO: two\n");
}

TEST_F(LogTest, EchoOnStandardErrorFollowsTheSwitch) {
    const fs::path path = dir_ / "stderr.txt";
    {
        // The inner block ends the redirect, so standard error is back in place before the file is
        // read and a failure can be printed.
        const StderrRedirect redirect(path);
        Log::setEcho(true);
        Log::setFrame(3);
        Log::warning("shown");
        Log::setEcho(false);
        Log::warning("hidden");
    }
    EXPECT_EQ(readFile(path), "[frame 3] WARNING: shown\n");
}

TEST_F(LogTest, CapturesNestAndEndInAnyOrder) {
    const auto messages = [](const Log::Capture& capture) {
        std::string all;
        for (const engine::LogLine& line : capture.lines()) all += line.message;
        return all;
    };
    // Held by pointers because scoped variables could only end in reverse order. Here outer ends
    // before inner, and last begins while inner is still alive.
    auto outer = std::make_unique<Log::Capture>();
    Log::info("a");
    auto inner = std::make_unique<Log::Capture>();
    Log::info("b");
    EXPECT_EQ(messages(*outer), "ab");
    outer.reset();
    Log::info("c");
    auto last = std::make_unique<Log::Capture>();
    // Began before "b" and outlived outer, so it has "b" and "c" but not "a".
    EXPECT_EQ(messages(*inner), "bc");
    inner.reset();
    Log::info("d");

    ASSERT_EQ(last->lines().size(), 1u);
    EXPECT_EQ(last->lines()[0].message, "d");

    Log::Capture again;
    Log::info("e");
    EXPECT_EQ(again.lines().size(), 1u);
    // It was still alive next to the newer capture, so it has "d" and "e".
    EXPECT_EQ(last->lines().size(), 2u);
}

TEST_F(LogTest, InnerCaptureSeesOnlyItsLifetime) {
    Log::Capture outer;
    Log::info("before");
    {
        Log::Capture inner;
        Log::warning("during");
        ASSERT_EQ(inner.lines().size(), 1u);
        EXPECT_EQ(inner.lines()[0].message, "during");
    }
    Log::info("after");
    ASSERT_EQ(outer.lines().size(), 3u);
    EXPECT_EQ(outer.lines()[2].message, "after");
}

TEST_F(LogTest, CaptureSearchesMessagesNotThePrefix) {
    Log::Capture capture;
    Log::setFrame(12);
    Log::info("[Scene] loaded level1");
    Log::warning("[Scene] loaded level1 twice");
    Log::error("[Audio] no bank");
    Log::error("[Audio] no bank");

    EXPECT_TRUE(capture.contains("loaded level1"));
    EXPECT_TRUE(capture.contains("[Audio]"));
    // The level, the word "frame" and the number 12 occur only in the prefix added for output; a
    // capture keeps the bare message, with level and frame as separate fields.
    EXPECT_FALSE(capture.contains("INFO"));
    EXPECT_FALSE(capture.contains("frame"));
    EXPECT_FALSE(capture.contains("12"));
    EXPECT_FALSE(capture.contains("[scene]"));
    // A text count takes each line that contains the text, so "loaded level1" also counts the line
    // ending in "twice".
    EXPECT_EQ(capture.count("loaded level1"), 2);
    EXPECT_EQ(capture.count("twice"), 1);
    EXPECT_EQ(capture.count("[Audio] no bank"), 2);
    EXPECT_EQ(capture.count("absent"), 0);
    EXPECT_EQ(capture.count(LogLevel::Info), 1);
    EXPECT_EQ(capture.count(LogLevel::Warning), 1);
    EXPECT_EQ(capture.count(LogLevel::Error), 2);
    EXPECT_EQ(capture.lines()[0].frame, 12);

    capture.clear();
    EXPECT_FALSE(capture.contains("[Audio]"));
    EXPECT_EQ(capture.count(LogLevel::Error), 0);
}

// The log belongs to the main thread like the rest of the engine; a debug build stops a line
// written from any other.
TEST_F(LogTest, ALineFromAnotherThreadStopsADebugBuild) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out of release builds";
#else
    // This style runs the test binary afresh for the child process instead of only forking it,
    // which suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed assert aborts the whole child, not just the worker thread, and prints its condition
    // on standard error, where "onMainThread" is looked for.
    EXPECT_DEATH(std::thread([] { Log::info("from a worker"); }).join(), "onMainThread");
#endif
}

} // namespace
