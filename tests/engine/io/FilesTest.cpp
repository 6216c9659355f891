/*
 * Runs the file functions against a real temporary folder: atomic writes, limited reads, appends,
 * folder operations and background syncing. Failures are provoked with an injected write error,
 * FIFOs, a looping link and folders in the way, and the tests then check both the result and what
 * is left on disk. Listings are compared exactly and include names that start with a dot, so a
 * forgotten temporary fails a test. The durable writer is shared by the whole process, so its test
 * drains it before counting reports.
 */
#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/io/DurableWriter.h"
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace io = engine::io;

namespace {

// Each test works in a fresh folder of its own under the system temporary folder.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = (std::filesystem::temp_directory_path() /
                ("timelamp-io-" + std::to_string(::getpid()) + "-" + info->name()))
                   .string();
        // Files left by an earlier process with the same id would break the exact listings in the
        // tests.
        std::filesystem::remove_all(dir_);
        ASSERT_TRUE(io::createDirectories(dir_));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(std::string_view name) const { return io::join(dir_, name); }

    std::string dir_;
};

TEST_F(FilesTest, TextAndBytesRoundTrip) {
    // The mixed line ends and the two-byte UTF-8 character show that text is stored byte for byte,
    // with no newline translation.
    const std::string text = "line one\nline two\r\n\xC3\xBC";
    ASSERT_TRUE(io::writeTextAtomic(path("a.txt"), text));
    EXPECT_EQ(io::readText(path("a.txt")), text);

    // Zero bytes at the start and in the middle must not end the content early.
    const std::vector<std::uint8_t> bytes = {0, 1, 0xFF, 0, 0x80, '\n'};
    ASSERT_TRUE(io::writeBytesAtomic(path("b.bin"), bytes));
    EXPECT_EQ(io::readBytes(path("b.bin")), bytes);

    // An empty file reads as an empty string, which differs from the nullopt of a missing one.
    ASSERT_TRUE(io::writeTextAtomic(path("a.txt"), ""));
    EXPECT_EQ(io::readText(path("a.txt")), "");
}

TEST_F(FilesTest, ReplacingKeepsOnlyTheNewContentAndNoTemporaries) {
    // The first content is far longer than the second, so writing over it in place without
    // truncation would leave a tail of x.
    ASSERT_TRUE(io::writeTextAtomic(path("save.json"), std::string(10000, 'x')));
    ASSERT_TRUE(io::writeTextAtomic(path("save.json"), "short"));
    EXPECT_EQ(io::readText(path("save.json")), "short");
    EXPECT_EQ(io::listFiles(dir_), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, InterruptedAtomicWriteLeavesTheOldFileIntact) {
    // The text has 26 bytes: the failure comes before the first, after three, or, with 1000, past
    // the end. The last case shows that an error after all the bytes are written still prevents
    // the replacement.
    for (const std::size_t failAfter : {std::size_t{0}, std::size_t{3}, std::size_t{1000}}) {
        ASSERT_TRUE(io::writeTextAtomic(path("save.json"), "old content"));
        // Armed after the setup write, since the next write uses the failure up; each round
        // therefore arms it again.
        io::testing::failNextWriteAfterBytes(failAfter);
        EXPECT_FALSE(io::writeTextAtomic(path("save.json"), "new content that is longer")) << failAfter;
        EXPECT_EQ(io::readText(path("save.json")), "old content") << failAfter;
        EXPECT_EQ(io::listFiles(dir_), std::vector<std::string>{"save.json"}) << failAfter;
    }
    // The injected failure is spent on one write only.
    EXPECT_TRUE(io::writeTextAtomic(path("save.json"), "new"));
    EXPECT_EQ(io::readText(path("save.json")), "new");
}

TEST_F(FilesTest, InterruptedFirstWriteCreatesNothing) {
    io::testing::failNextWriteAfterBytes(2);
    EXPECT_FALSE(io::writeBytesAtomic(path("new.bin"), std::vector<std::uint8_t>{1, 2, 3, 4}));
    // With no old file to keep, a write that fails after two of its four bytes must not leave a
    // partial target.
    EXPECT_FALSE(io::exists(path("new.bin")));
    EXPECT_TRUE(io::listFiles(dir_).empty());
}

TEST_F(FilesTest, WritesThatCannotHappenFailCleanly) {
    // Missing parent folders are not created by a write; callers have to call createDirectories
    // first.
    EXPECT_FALSE(io::writeTextAtomic(path("missing/save.json"), "x"));
    EXPECT_FALSE(io::exists(path("missing")));

    // A folder in the way of the target: the rename fails and the temporary is cleaned up.
    ASSERT_TRUE(io::createDirectories(path("taken")));
    EXPECT_FALSE(io::writeTextAtomic(path("taken"), "x"));
    EXPECT_TRUE(io::isDirectory(path("taken")));
    EXPECT_TRUE(io::listFiles(dir_).empty());

    // A path that ends in a slash has no file name to write to.
    EXPECT_FALSE(io::writeTextAtomic(path("trailing/"), "x"));
    EXPECT_FALSE(io::appendText(path("missing/log.txt"), "x"));
}

TEST_F(FilesTest, ConcurrentWritersNeverMixContent) {
    constexpr int writers = 8;
    std::vector<std::string> contents;
    // Each writer has one letter of its own, 'a' to 'h', repeated 20000 times, so a file mixed
    // from two writers equals none of the contents.
    for (int i = 0; i < writers; ++i) contents.push_back(std::string(20000, static_cast<char>('a' + i)));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < writers; ++i) {
        // The index is captured by value because the loop goes on changing it. The vectors and the
        // counter are captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 10; ++round)
                if (!io::writeTextAtomic(path("shared.txt"), contents[static_cast<std::size_t>(i)]))
                    ++failures;
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    const auto final = io::readText(path("shared.txt"));
    ASSERT_TRUE(final);
    // Which writer comes last is up to the scheduler, so any one complete content is accepted.
    EXPECT_NE(std::find(contents.begin(), contents.end(), *final), contents.end());
    EXPECT_EQ(io::listFiles(dir_), std::vector<std::string>{"shared.txt"});
}

TEST_F(FilesTest, ReadsOfMissingOrNonFilesGiveNothing) {
    EXPECT_EQ(io::readText(path("none.txt")), std::nullopt);
    EXPECT_EQ(io::readBytes(path("none.bin")), std::nullopt);
    // POSIX lets a folder be opened for reading, so a successful open alone does not prove that
    // there is a file to read.
    EXPECT_EQ(io::readText(dir_), std::nullopt);
    EXPECT_EQ(io::readBytes(dir_), std::nullopt);
}

// A FIFO with no writer blocks an ordinary open for ever; every reader and the log refuse it at once.
TEST_F(FilesTest, FifosAndOversizedFilesAreRefusedUnreadWithOneWarning) {
    engine::Log::setEcho(false);
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0666), 0);
    ASSERT_TRUE(io::writeTextAtomic(path("big"), std::string(1001, 'x')));
    // The link points to itself, so it exists but cannot be resolved. That has to be told apart
    // from a missing file.
    ASSERT_EQ(::symlink("loop", path("loop").c_str()), 0);
    struct Case {
        const char* name;
        std::size_t limit;
        io::ReadStatus status;
    };
    // The limit is inclusive: the file of 1001 bytes is refused at 1000 and read at 1001.
    const Case cases[] = {
        {"pipe", io::noSizeLimit, io::ReadStatus::NotRegular},
        {"big", 1000, io::ReadStatus::TooLarge},
        {"big", 1001, io::ReadStatus::Ok},
        {"loop", io::noSizeLimit, io::ReadStatus::Unreadable},
        {"none", io::noSizeLimit, io::ReadStatus::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
        const io::ReadResult read = io::readFile(path(c.name), c.limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.problem.empty(),
                  c.status == io::ReadStatus::Ok || c.status == io::ReadStatus::Missing);
        // The capture starts after readFile, so it counts only the two wrappers below.
        engine::Log::Capture log;
        EXPECT_EQ(io::readText(path(c.name), c.limit).has_value(), c.status == io::ReadStatus::Ok);
        EXPECT_EQ(io::readBytes(path(c.name), c.limit).has_value(), c.status == io::ReadStatus::Ok);
        const bool refused = c.status != io::ReadStatus::Ok && c.status != io::ReadStatus::Missing;
        // A refused file gives one warning from readText and one from readBytes, hence two. A
        // missing file is an ordinary answer and stays silent.
        EXPECT_EQ(log.count(engine::LogLevel::Warning), refused ? 2 : 0);
    }

    // Opening a FIFO for writing blocks too, until a reader comes, so the appending functions need
    // the same refusal.
    EXPECT_EQ(io::openAppendStream(path("pipe")), nullptr);
    EXPECT_FALSE(io::appendText(path("pipe"), "x"));
    engine::Log::Capture log;
    EXPECT_FALSE(engine::io::openLogFile(path("pipe")));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
}

TEST_F(FilesTest, AppendCreatesThenExtends) {
    ASSERT_TRUE(io::appendText(path("log.txt"), "one\n"));
    ASSERT_TRUE(io::appendText(path("log.txt"), "two\n"));
    EXPECT_EQ(io::readText(path("log.txt")), "one\ntwo\n");
}

TEST_F(FilesTest, FolderOperations) {
    const std::string nested = path("x/y/z");
    EXPECT_FALSE(io::exists(nested));
    EXPECT_TRUE(io::createDirectories(nested));
    // A folder that already exists counts as success, so callers need not check first.
    EXPECT_TRUE(io::createDirectories(nested));
    EXPECT_TRUE(io::isDirectory(nested));

    ASSERT_TRUE(io::writeTextAtomic(path("file"), "x"));
    EXPECT_TRUE(io::exists(path("file")));
    EXPECT_FALSE(io::isDirectory(path("file")));
    // A regular file in the middle of the path cannot become a folder.
    EXPECT_FALSE(io::createDirectories(path("file/sub")));

    EXPECT_TRUE(io::remove(path("file")));
    EXPECT_FALSE(io::exists(path("file")));
    // Removing what is already gone succeeds: the result tells whether the path is absent
    // afterwards, not whether something was deleted.
    EXPECT_TRUE(io::remove(path("file")));
    EXPECT_FALSE(io::remove(path("x"))) << "a folder with content stays";
    EXPECT_TRUE(io::remove(nested));
}

TEST_F(FilesTest, ListFilesIsSortedAndSkipsFolders) {
    for (const char* name : {"b.json", "a.json", "C.json", "a10.json", "a2.json"})
        ASSERT_TRUE(io::writeTextAtomic(path(name), name));
    ASSERT_TRUE(io::createDirectories(path("folder")));
    // The order is by byte value: the capital C comes before the small letters, and a10 before a2
    // because '1' is less than '2'.
    EXPECT_EQ(io::listFiles(dir_),
              (std::vector<std::string>{"C.json", "a.json", "a10.json", "a2.json", "b.json"}));
    EXPECT_TRUE(io::listFiles(path("missing")).empty());
}

// A pid that no process has any more.
long long deadPid() {
    // The parent must reap the child with waitpid, because an exited child keeps its pid until
    // then and would still look like a process.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers that the child copied from the test
    // process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FilesTest, AWriteRemovesTheFoldersStaleTemporariesOnly) {
    const std::string dead = std::to_string(deadPid());
    const std::string mine = std::to_string(::getpid());
    // A temporary is named by a dot, the target, ".tmp.", the writer's pid and a number. The
    // second name belongs to another target, so one write cleans up for the whole folder.
    const std::vector<std::string> stale = {".save.json.tmp." + dead + ".0", ".other.tmp." + dead + ".7"};
    const std::vector<std::string> kept = {
        ".save.json.tmp." + mine + ".3",                // this process may be writing it right now
        ".save.json.tmp.1.0",                           // a live process
        ".save.json.checkpoint.journal." + dead + ".0", // a journaled unit's: only its unit may drop it
        ".tmp." + dead + ".0",                          // no target name
        "save.json.tmp." + dead + ".x",                 // not a temporary's name
        "notes.damaged",
    };
    // The files are made by appending because an atomic write would itself sweep the folder while
    // the list is still being set up.
    for (const auto& name : stale) ASSERT_TRUE(io::appendText(path(name), "partial"));
    for (const auto& name : kept) ASSERT_TRUE(io::appendText(path(name), "keep"));
    ASSERT_TRUE(io::writeTextAtomic(path("save.json"), "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("save.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(io::listFiles(dir_), expected);
}

// The fsyncs run on the background writer; the new content is in place as soon as the write returns.
TEST_F(FilesTest, DurabilityRunsInTheBackgroundAndReadsSeeTheNewContentAtOnce) {
    io::DurableWriter& writer = io::DurableWriter::shared();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(io::writeTextAtomic(path("save.json"), "version " + std::to_string(i)));
        EXPECT_EQ(io::readText(path("save.json")), "version " + std::to_string(i));
    }
    // Waits for the syncs of the fifty writes before the capture begins.
    writer.flush();
    engine::Log::Capture log;
    writer.sync({path("gone")}, {path("gone-folder")});
    // Stopping is not final: the sync further down starts work again on the same writer.
    writer.stop();
    writer.deliverReports();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << "a path that has gone since needs no sync";
    ASSERT_TRUE(io::createDirectories(path("d")));
    // A FIFO is passed where a folder is expected. Unlike the vanished paths it exists, so the
    // failed sync has to be reported.
    ASSERT_EQ(::mkfifo(path("d/pipe").c_str(), 0666), 0);
    writer.sync({}, {path("d/pipe")});
    // After flush the failure is already known but only held by the writer; deliverReports is what
    // puts it into the log.
    writer.flush();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << "reports wait for the main thread";
    writer.deliverReports();
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
}

// A bare file name has an empty parent path, which has to be taken as the working folder when the
// temporary is placed.
TEST(FilesRelative, AtomicWriteInTheWorkingFolder) {
    const std::string name = "timelamp-io-relative-" + std::to_string(::getpid()) + ".txt";
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    // These checks use EXPECT because a failed ASSERT would return before the working folder,
    // shared by the whole process, is restored.
    EXPECT_TRUE(io::writeTextAtomic(name, "here"));
    EXPECT_EQ(io::readText(name), "here");
    EXPECT_TRUE(io::remove(name));
    std::filesystem::current_path(previous);
}

} // namespace
