/*
 * Checks how layer numbers 0 to 31 map to names and back, and how names and bits combine into
 * masks. The name table is static state shared by the whole process, so a test that renames layers
 * would change the others' results; the fixture puts the defaults back after each test.
 */
#include "engine/core/LayerMask.h"

#include <gtest/gtest.h>

using engine::LayerMask;

namespace {

// Tests that rename layers put the project's defaults back.
class LayerMaskTest : public ::testing::Test {
protected:
    void TearDown() override { LayerMask::setLayerNames(LayerMask::defaultLayerNames()); }
};

TEST_F(LayerMaskTest, DefaultNamesRoundTrip) {
    struct Case {
        int layer;
        const char* name;
    };
    const Case cases[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::layerToName(c.layer), c.name);
        EXPECT_EQ(LayerMask::nameToLayer(c.name), c.layer);
    }
    // A layer without a name and a number outside 0 to 31 both give an empty string.
    for (const int unnamed : {3, 6, 7, 31}) EXPECT_EQ(LayerMask::layerToName(unnamed), "") << unnamed;
    for (const int outside : {-1, 32, 1000}) EXPECT_EQ(LayerMask::layerToName(outside), "") << outside;
    // An empty name must give -1, although unnamed layers such as 3 also read back as "". Matching
    // takes the whole name and minds case and trailing spaces.
    for (const char* unknown : {"", "Player", "default", "UI ", "Ignore"})
        EXPECT_EQ(LayerMask::nameToLayer(unknown), -1) << '"' << unknown << '"';
}

TEST_F(LayerMaskTest, MasksFromNamesSkipUnknownOnes) {
    EXPECT_EQ(LayerMask::getMask({"Default", "Water"}).value, 0b10001u);
    EXPECT_EQ(LayerMask::getMask({"UI", "Nope", "", "Ignore Raycast"}).value, (1u << 5) | (1u << 2));
    EXPECT_EQ(LayerMask::getMask({}).value, 0u);
    EXPECT_EQ(LayerMask::getMask({"Nope"}).value, 0u);
    // Bits are ORed: adding 16 twice would give 32, the bit of layer 5.
    EXPECT_EQ(LayerMask::getMask({"Water", "Water"}).value, 1u << 4);
}

TEST_F(LayerMaskTest, ProjectNamesReplaceTheDefaults) {
    std::array<std::string, LayerMask::layerCount> names = LayerMask::defaultLayerNames();
    names[8] = "Ground";
    names[31] = "Past";
    // An emptied name makes "Water" unknown, so the mask below leaves bit 4 out.
    names[4] = "";
    LayerMask::setLayerNames(names);
    EXPECT_EQ(LayerMask::layerNames(), names);

    EXPECT_EQ(LayerMask::nameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::nameToLayer("Past"), 31);
    EXPECT_EQ(LayerMask::layerToName(31), "Past");
    EXPECT_EQ(LayerMask::nameToLayer("Water"), -1);
    EXPECT_EQ(LayerMask::getMask({"Past", "Ground", "Water"}).value, (1u << 31) | (1u << 8));
}

TEST_F(LayerMaskTest, BitHelpers) {
    const LayerMask mask{(1u << 0) | (1u << 9) | (1u << 31)};
    for (int layer = 0; layer < LayerMask::layerCount; ++layer)
        EXPECT_EQ(mask.contains(layer), layer == 0 || layer == 9 || layer == 31) << layer;
    // Shifting a 32-bit value by 32 or more is undefined in C++ and on common hardware wraps round
    // to bit 0, which is set here, so a missing range check would show.
    for (const int outside : {-1, 32, 64}) EXPECT_FALSE(mask.contains(outside)) << outside;

    EXPECT_EQ((LayerMask{0b0011u} | LayerMask{0b0110u}), LayerMask{0b0111u});
    EXPECT_NE(LayerMask{1u}, LayerMask{2u});
    EXPECT_EQ(LayerMask{}.value, 0u);
}

} // namespace
