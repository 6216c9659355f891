/*
 * Checks how JSON text and files are refused and how asset names become paths. Parsing reports its
 * failure through an error string, while the file reader and the path builder return nothing and
 * log one warning for each failure. The tests therefore compare messages and log counts as well as
 * results.
 */
#include "engine/io/JsonFile.h"
#include "engine/io/AssetPath.h"

#include "support/EngineFixture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Text that is not JSON, or holds a number no double can hold, is refused with its line and column;
// nothing throws.
TEST(JsonFile, BadTextIsRefusedWithItsLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines and columns count from 1. An overflow is placed at the number's last character: in
    // [-1e400] the final 0 is column 7. Text that ends too soon is placed one past its end, so ten
    // characters give column 11.
    const Case cases[] = {
        {"{\"a\":\n 1e999}", "line 2, column 6: number overflow parsing '1e999'"},
        {"[-1e400]", "line 1, column 7: number overflow"},
        {"{\"a\": [1,2", "line 1, column 11: syntax error"},
        {"", "line 1, column 1: syntax error"},
        {"{}{", "line 1, column 3: syntax error"},
        {"\xff", "line 1, column 1: syntax error"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(io::parseJson(c.text, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        // The JSON library puts its own exception tag in its messages; it must not reach the user.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    }
    std::string error;
    const auto deep = io::parseJson(std::string(100000, '[') + std::string(100000, ']'), error);
    ASSERT_TRUE(deep) << "deep nesting parses without recursion";
}

TEST(JsonFile, AFileFailsWithOneWarningNamingItAndThePlace) {
    Log::setEcho(false);
    Log::Capture log;
    testsupport::TempDir dir;
    const std::string good = io::join(dir.path(), "good.json"), bad = io::join(dir.path(), "bad.json");
    ASSERT_TRUE(io::writeTextAtomic(good, R"({"x": [1, 2.5, "three"]})"));
    ASSERT_TRUE(io::writeTextAtomic(bad, "{\"x\":\n\n  tru}"));
    const auto read = io::readJsonFile("Test", good);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["x"][2], "three");
    EXPECT_EQ(log.lines().size(), 0u);

    EXPECT_FALSE(io::readJsonFile("Test", bad));
    EXPECT_FALSE(io::readJsonFile("Test", io::join(dir.path(), "absent.json")));
    EXPECT_FALSE(io::readJsonFile("Test", dir.path())) << "a folder is not a file";
    // Each of the three failed reads logs exactly one line, and the good read before them logged
    // none.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.count("[Test] " + bad + ": malformed JSON at line 3, column"), 1);
    EXPECT_EQ(log.count("[Test] " + io::join(dir.path(), "absent.json") + ": the file is missing"), 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
}

TEST(AssetPath, NamesThatWouldLeaveTheirFolderAreRefusedWithOneWarning) {
    Log::setEcho(false);
    Log::Capture log;
    // The data path is global state, so it is set back at the end of the test for those that
    // follow.
    io::setDataPath("assets");
    EXPECT_EQ(io::assetPath("Test", "sprites", "hero/Boy", ".json"), "assets/sprites/hero/Boy.json");
    EXPECT_EQ(io::assetPath("Test", "sprites", "boy.png"), "assets/sprites/boy.png");
    EXPECT_EQ(log.lines().size(), 0u);
    // "a/../../b" starts inside the folder but climbs one level above it. The last name needs its
    // explicit length, since a plain literal would stop at the zero byte and become the acceptable
    // name "a".
    const std::string refused[] = {"",   "/etc/passwd", "../project/build",    "a/../../b",
                                   "..", "a\\b",        std::string("a\0b", 3)};
    for (const std::string& name : refused) {
        // Cleared for each name so that the counts below belong to that name alone.
        log.clear();
        EXPECT_EQ(io::assetPath("Test", "scenes", name, ".json"), std::nullopt) << name;
        EXPECT_EQ(log.count("[Test] refused asset name"), 1) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
    io::setDataPath("");
}

} // namespace
