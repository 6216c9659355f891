/*
 * Checks where the user root and data path resolve to, and how the path text helpers join and
 * split. The PathsTest fixture saves three environment variables before each test, then restores
 * them and clears both path overrides afterwards. The helper tests work on plain strings and run
 * without it.
 */
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace io = engine::io;

namespace {

// Puts the environment and the path registry back as they were, so tests cannot leak roots.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : variables) saved_.push_back(read(name));
    }
    void TearDown() override {
        // saved_ is matched to variables by index, so both loops must walk the same order. A
        // variable that was unset is unset again, not set to "".
        for (std::size_t i = 0; i < std::size(variables); ++i) set(variables[i], saved_[i]);
        io::setUserRootOverride("");
        io::setDataPath("");
    }
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    static constexpr const char* variables[] = {"TIMELAMP_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    static std::optional<std::string> read(const char* name) {
        const char* value = std::getenv(name);
        // Copied at once, because a later setenv may invalidate the pointer from getenv.
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(PathsTest, UserRootFollowsPriorityOrder) {
    set("HOME", "/home/player");
    set("XDG_DATA_HOME", "/xdg/share/");
    set("TIMELAMP_DATA_DIR", "/env/root");
    io::setUserRootOverride("/cli/root");

    // Each step below takes away the strongest source left, so the next one in line shows through.
    EXPECT_EQ(io::userRoot(), "/cli/root");
    io::setUserRootOverride("");
    EXPECT_EQ(io::userRoot(), "/env/root");
    set("TIMELAMP_DATA_DIR", "");
    // An empty variable counts as unset, and the trailing slash of "/xdg/share/" is not doubled.
    EXPECT_EQ(io::userRoot(), "/xdg/share/timelamp");
    set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(io::userRoot(), "/home/player/.local/share/timelamp");
    EXPECT_EQ(io::persistentDataPath(), "/home/player/.local/share/timelamp/persistent");
}

TEST_F(PathsTest, DataPathDefaultsToDataAndCanBeMoved) {
    EXPECT_EQ(io::dataPath(), "data");
    io::setDataPath("/opt/game/data");
    EXPECT_EQ(io::dataPath(), "/opt/game/data");
    io::setDataPath("");
    EXPECT_EQ(io::dataPath(), "data");
}

TEST(PathText, JoinUsesExactlyOneSeparator) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // An absolute second part replaces the first, and an empty part adds no slash.
    const Case cases[] = {
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"", "", ""},
        {"/", "b", "/b"},
        {"a", "/abs/b", "/abs/b"},
        {"a/b", "c/d.json", "a/b/c/d.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(io::join(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(PathText, ParentAndFileNameSplitAtLastSlash) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
    };
    // "/c.txt" and "c.txt" both give an empty parent, and a trailing slash gives an empty name.
    const Case cases[] = {
        {"a/b/c.txt", "a/b", "c.txt"}, {"c.txt", "", "c.txt"}, {"/c.txt", "", "c.txt"},
        {"a/b/", "a/b", ""},           {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(io::parentPath(c.path), c.parent) << c.path;
        EXPECT_EQ(io::fileName(c.path), c.name) << c.path;
    }
}

} // namespace
