/*
 * Replaces three files as one journaled unit on the real file system and checks what is left, both
 * after a finished unit and after one that was cut off. Each file's text is its own name, a space
 * and a version, so one string can tell whether the three agree. An interrupted unit is built by
 * hand on disk, then completed either by a direct call to io::recoverUnit or by the next
 * io::replaceTogether. Warnings are counted through a log capture, which has to exist before the
 * call under test.
 */
#include "engine/io/FileUnit.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace io = engine::io;

namespace {

// Three files in two folders, as the checkpoint store has them, and the unit's journal.
class FileUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep concurrent runs and different tests apart. What an
        // earlier process with the same id left is removed before the folders are made.
        dir_ = (std::filesystem::temp_directory_path() /
                ("timelamp-unit-" + std::to_string(::getpid()) + "-" + info->name()))
                   .string();
        std::filesystem::remove_all(dir_);
        ASSERT_TRUE(io::createDirectories(io::join(dir_, "sub")));
        // The unit spans two folders: "last" lies outside the folder that holds the journal.
        files_ = {io::join(dir_, "last"), io::join(dir_, "sub/L_a"), io::join(dir_, "sub/L_c")};
        journal_ = io::join(dir_, "sub/unit.journal");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    bool save(const std::string& version) {
        std::vector<io::FileContent> contents;
        for (const std::string& f : files_) contents.push_back({f, io::fileName(f) + " " + version});
        return io::replaceTogether(journal_, contents);
    }
    // The version every file holds, or "mixed".
    std::string version() const {
        std::string common;
        for (const std::string& f : files_) {
            const std::string text = io::readText(f).value_or("? missing");
            // Text without a space is compared whole, because npos + 1 wraps to 0. A file that
            // cannot be read counts as version "missing".
            const std::string v = text.substr(text.find(' ') + 1);
            if (!common.empty() && v != common) return "mixed";
            common = v;
        }
        return common;
    }
    // Everything in the unit's folders but the three files.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const std::string& f : io::listFiles(dir_))
            if (f != "last") names.push_back(f);
        for (const std::string& f : io::listFiles(io::join(dir_, "sub")))
            if (f != "L_a" && f != "L_c") names.push_back(f);
        return names;
    }
    // A committed unit whose renames stopped after `moved` files, as a kill there leaves it.
    void leavePending(const std::string& version, std::size_t moved, bool whole = true) {
        // With moved = 1, "last" already holds the new text while L_a and L_c still wait in
        // temporaries. The journal lists all three pairs all the same, so recovery has to accept a
        // pair whose temporary is gone.
        std::string journal = "unit 1\n";
        for (std::size_t i = 0; i < files_.size(); ++i) {
            const std::string name = io::fileName(files_[i]);
            // The temporary lies beside its target, and its name carries both the target's and the
            // journal's, as in .L_a.unit.journal.99999999.0.
            const std::string temp =
                io::join(io::parentPath(files_[i]), "." + name + ".unit.journal.99999999.0");
            ASSERT_TRUE(io::writeTextAtomic(i < moved ? files_[i] : temp, name + " " + version));
            journal += std::filesystem::absolute(temp).string() + "\t" +
                       std::filesystem::absolute(files_[i]).string() + "\n";
        }
        // The closing line marks the journal as complete; recovery acts on the pairs only when it
        // is there.
        if (whole) journal += "end\n";
        ASSERT_TRUE(io::writeTextAtomic(journal_, journal));
    }

    std::string dir_;
    std::vector<std::string> files_;
    std::string journal_;
};

TEST_F(FileUnitTest, ReplacesEveryFileAndLeavesNothingBehind) {
    ASSERT_TRUE(save("1"));
    EXPECT_EQ(version(), "1");
    ASSERT_TRUE(save("2"));
    EXPECT_EQ(version(), "2");
    EXPECT_TRUE(leftovers().empty());
    // Files that already hold their content are left as they are; one changed file needs no journal.
    ASSERT_TRUE(io::writeTextAtomic(files_[1], "L_a 1"));
    ASSERT_TRUE(save("2"));
    EXPECT_EQ(version(), "2");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(FileUnitTest, RecoveryRollsACommittedUnitForwardAndDropsAnUnfinishedJournal) {
    struct Case {
        std::size_t moved;
        bool whole;
        const char* after;
    };
    // A cut-short journal is dropped without moving anything, so {1, false} stays mixed: "last"
    // was put in place by hand at version 2 and the other two keep version 1.
    const Case cases[] = {
        {0, true, "2"}, {1, true, "2"}, {3, true, "2"}, {1, false, "mixed"}, {0, false, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.moved) + (c.whole ? " whole" : " cut short"));
        ASSERT_TRUE(save("1"));
        leavePending("2", c.moved, c.whole);
        engine::Log::Capture log;
        // Dropping an incomplete journal also counts as success; the warning is what tells the two
        // outcomes apart.
        EXPECT_TRUE(io::recoverUnit(journal_));
        EXPECT_EQ(version(), c.after);
        EXPECT_EQ(log.count(engine::LogLevel::Warning), c.whole ? 0 : 1);
        EXPECT_FALSE(io::exists(journal_));
        // The next unit starts from what recovery left, and clears the unit's stale temporaries.
        ASSERT_TRUE(save("3"));
        EXPECT_EQ(version(), "3");
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(FileUnitTest, APendingUnitSurvivesPlainWritesAndCompletesBeforeTheNextUnit) {
    ASSERT_TRUE(save("1"));
    leavePending("2", 1);
    ASSERT_TRUE(io::writeTextAtomic(io::join(dir_, "sub/settings.json"), "{}"));
    ASSERT_TRUE(io::writeTextAtomic(io::join(dir_, "other"), "{}"));
    // One file is at version 2 and two are at 1. Had either plain write swept the temporaries
    // away, the unit could no longer be completed.
    EXPECT_EQ(version(), "mixed") << "nothing but the unit's own recovery touches its temporaries";
    ASSERT_TRUE(save("3"));
    EXPECT_EQ(version(), "3");
}

TEST_F(FileUnitTest, AJournalThatNamesOtherFilesMovesNothing) {
    ASSERT_TRUE(save("1"));
    const std::string victim = io::join(dir_, "sub/precious");
    ASSERT_TRUE(io::writeTextAtomic(victim, "keep"));
    // The journal is well formed and complete, but its source is not named like one of the unit's
    // temporaries. If it were obeyed, L_a would hold "keep" and version() would return "mixed".
    ASSERT_TRUE(io::writeTextAtomic(journal_, "unit 1\n" + victim + "\t" + files_[1] + "\nend\n"));
    engine::Log::Capture log;
    EXPECT_TRUE(io::recoverUnit(journal_));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(io::readText(victim), "keep");
    EXPECT_EQ(version(), "1");
}

TEST_F(FileUnitTest, AJournalThatCannotBeReadHoldsNewUnitsBack) {
    ASSERT_TRUE(save("1"));
    // A FIFO stands where the journal belongs, so whether a unit is pending cannot be known. The
    // save has to fail before it replaces any file.
    ASSERT_EQ(::mkfifo(journal_.c_str(), 0666), 0);
    engine::Log::Capture log;
    EXPECT_FALSE(save("2"));
    EXPECT_EQ(version(), "1");
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 1);
}

} // namespace
