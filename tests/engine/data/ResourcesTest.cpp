/*
 * Checks lookup of JSON resources by name against a fixture data folder: a good file, a malformed
 * one, a missing one and a name that climbs out of the folder.
 */
#include "support/EngineFixture.h"

#include "engine/data/Resources.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

class ResourcesTest : public testsupport::EngineTest {
protected:
    ResourcesTest() : EngineTest(testsupport::testPath("fixtures/data")) {}
};

TEST_F(ResourcesTest, ByNameWithMissingAndMalformedFiles) {
    const nlohmann::json* keys = data::Resources::json("Keys");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ((*keys)["List"][1], "b");
    EXPECT_EQ(data::Resources::json("Bad"), nullptr);
    EXPECT_EQ(data::Resources::json("Missing"), nullptr);
    // Counted before the climbing name is tried, so the two failed lookups account for both lines.
    EXPECT_EQ(log_->count("[Resources]"), 2);
    EXPECT_FALSE(data::Resources::text("../prefabs/Crate.json")) << "names stay inside the resources folder";
}

} // namespace
