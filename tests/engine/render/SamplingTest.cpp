// Texture sampling for passes written as C++ shaders: bilinear samples, a mask laid over the destination
// through a turn, a scale and a move, the row form of both, and textures looked up by asset name.

#include "support/EngineFixture.h"

#include "engine/render/Material.h"
#include "engine/render/PixelRows.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace engine;
using namespace engine::render;

namespace {

// A 2 x 2 texture whose red channel is 0, 100 (bottom row) and 200, 40 (top row); the other channels
// are constant, so that one formula checks every sample.
std::shared_ptr<Texture> fourTexels() {
    auto t = std::make_shared<Texture>(2, 2);
    t->setPixel(0, 0, {0, 10, 255, 255});
    t->setPixel(1, 0, {100, 10, 255, 255});
    t->setPixel(0, 1, {200, 10, 255, 255});
    t->setPixel(1, 1, {40, 10, 255, 255});
    return t;
}

// The red channel of fourTexels() in exact arithmetic, clamped at the edges.
float bilinearRed(Vector2 uv) {
    const float x = std::clamp(uv.x * 2 - 0.5f, 0.0f, 1.0f), y = std::clamp(uv.y * 2 - 0.5f, 0.0f, 1.0f);
    const float low = 0 + (100 - 0) * x, high = 200 + (40 - 200) * x;
    return low + (high - low) * y;
}

TEST(Sampling, BilinearMixesTheFourNearestTexelsAndClampsAtTheEdges) {
    const auto t = fourTexels();
    struct Case {
        Vector2 uv;
        float red; // exact; the 8-bit mix is off by at most its rounding (two steps, 2 in all)
    } cases[] = {
        {{0.25f, 0.25f}, 0},  {{0.75f, 0.25f}, 100}, {{0.25f, 0.75f}, 200}, {{0.75f, 0.75f}, 40},
        {{0.5f, 0.5f}, 85},   {{0.5f, 0.25f}, 50},   {{0.25f, 0.5f}, 100},  {{0.375f, 0.625f}, 126.25f},
        {{0, 0}, 0},          {{-3, 0.5f}, 100},     {{1, 1}, 40},          {{5, -5}, 100},
        {{0.1f, 0.75f}, 200}, {{0.9f, 0.6f}, 58},    {{NAN, 0.25f}, 0},
    };
    for (const Case& c : cases) {
        const Rgba8 p = t->bilinear8(c.uv);
        EXPECT_NEAR(p.r, c.red, 2.0) << c.uv.x << "," << c.uv.y;
        if (!std::isnan(c.uv.x)) {
            EXPECT_NEAR(c.red, bilinearRed(c.uv), 1e-3) << "the table itself";
        }
        EXPECT_EQ(p.g, 10);
        EXPECT_EQ(p.b, 255);
        EXPECT_EQ(toRgba8(t->sampleBilinear(c.uv)), p) << "both forms agree";
    }
    for (float u = 0; u <= 1; u += 1.0f / 64)
        for (float v = 0; v <= 1; v += 1.0f / 64)
            ASSERT_NEAR(t->bilinear8({u, v}).r, bilinearRed({u, v}), 2.0) << u << "," << v;
    EXPECT_EQ(Texture(0, 3).sampleBilinear({0.5f, 0.5f}), Color::clear());
}

TEST(Sampling, ATurnedScaledMovedMaskPutsItsTexelsWhereThePlacementSays) {
    struct Case {
        Vector2 pivot;
        float degrees;
        Vector2 scale, offset;
        float aspect;
        Vector2 mask;     // a point of the mask...
        Vector2 expected; // ...and where on the destination it shows
    } cases[] = {
        {{0.5f, 0.5f}, 0, {1, 1}, {0, 0}, 1, {0.2f, 0.7f}, {0.2f, 0.7f}},
        {{0.5f, 0.5f}, 90, {1, 1}, {0, 0}, 1, {0.9f, 0.5f}, {0.5f, 0.9f}},
        {{0.5f, 0.5f}, 90, {0.5f, 0.5f}, {0.1f, 0}, 1, {0.875f, 0.375f}, {0.6625f, 0.6875f}},
        {{0, 0}, 180, {2, 1}, {0.5f, 0.5f}, 1, {0.1f, 0.2f}, {0.3f, 0.3f}},
        // On a destination twice as wide as tall, a quarter turn keeps the mask's proportions: its width
        // (the destination's) now runs up the screen.
        {{0.5f, 0.5f}, 90, {1, 1}, {0, 0}, 2, {0.75f, 0.5f}, {0.5f, 1.0f}},
        {{0.5f, 0.5f}, 90, {1, 1}, {0, 0}, 2, {0.5f, 0.75f}, {0.375f, 0.5f}},
    };
    for (const Case& c : cases) {
        const UvTransform xf(c.pivot, c.degrees, c.scale, c.offset, c.aspect);
        const Vector2 got = xf.apply(c.expected);
        EXPECT_NEAR(got.x, c.mask.x, 1e-5) << c.degrees << " aspect " << c.aspect;
        EXPECT_NEAR(got.y, c.mask.y, 1e-5) << c.degrees << " aspect " << c.aspect;
    }
    const UvTransform identity;
    for (Vector2 uv : {Vector2{0.1f, 0.7f}, Vector2{-2.5f, 1e-7f}}) EXPECT_EQ(identity.apply(uv), uv);

    // An 8 x 8 mask, black but for one lit texel right of centre, turned a quarter, halved and moved up
    // over a 32 x 32 destination: the lit texel shows above the centre, and only there.
    Texture mask(8, 8);
    mask.fill(Color(0, 0, 0, 1));
    mask.setPixel(6, 4, {255, 255, 255, 255});
    const UvTransform lamp({0.5f, 0.5f}, 90, {0.5f, 0.5f}, {0, 0.125f});
    Texture out(32, 32);
    fullScreenPass(nullptr, out, [&](const Fragment& f) { return mask.sampleBilinear(lamp.apply(f.uv)); });
    // Texel (6, 4)'s centre is mask uv (0.8125, 0.5625): 0.3125 right of and 0.0625 above the pivot,
    // halved and turned: 0.03125 left, 0.15625 up, then 0.125 further up.
    const Vector2 lit{0.5f - 0.03125f, 0.5f + 0.15625f + 0.125f};
    int brightest = -1, bx = 0, by = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (out.pixel(x, y).r > brightest) {
                brightest = out.pixel(x, y).r;
                bx = x;
                by = y;
            }
    EXPECT_GT(brightest, 128);
    EXPECT_NEAR((bx + 0.5f) / 32, lit.x, 1.0f / 32) << bx;
    EXPECT_NEAR((by + 0.5f) / 32, lit.y, 1.0f / 32) << by;
    EXPECT_EQ(out.pixel(16, 16).r, 0) << "the centre of the destination shows the dark centre of the mask";
    EXPECT_EQ(out.pixel(20, 20).r, 0) << "unturned, the lit texel would show here";
    EXPECT_EQ(out.pixel(21, 21).r, 0) << "unturned, the lit texel would show here";
}

// The mask's placement of the test pass, from its material: "_Place" holds the turn in degrees, the
// scale and the offset; "_Aspect" the destination's.
UvTransform placement(const Material& m) {
    const Vector4 p = m.getVector("_Place");
    return UvTransform({0.5f, 0.5f}, p.x, {p.y, p.y}, {p.z, p.w}, m.getFloat("_Aspect"));
}

// Shaders are registered with the running engine.
class SamplingPass : public testsupport::EngineTest {};

TEST_F(SamplingPass, RowFormGivesThePerPixelBilinearAndMaskedSamples) {
    // A pass that shows the main texture dimmed by a mask laid over the destination, in both forms.
    Shaders::add(Shader{
        "Test/LampMask",
        {[](const Material& m) -> FragmentFunction {
            auto mask = m.getTexture("_Mask");
            const UvTransform xf = placement(m);
            return [mask, xf](const Fragment& f) {
                const Rgba8 lit = toRgba8(f.main ? f.main->sampleBilinear(f.uv) : f.solid);
                return toColor(lerp8({0, 0, 0, 255}, lit, mask->bilinear8(xf.apply(f.uv)).r));
            };
        }},
        {[](const Material& m) -> RowFunction {
            auto mask = m.getTexture("_Mask");
            const UvTransform xf = placement(m);
            return [mask, xf](const RowFragment& r) {
                const Rgba8* lit = r.readBilinear(r.main);
                const Rgba8* shade = r.readBilinear(mask.get(), xf);
                for (int x = 0; x < r.width; ++x)
                    r.out[x] = lerp8({0, 0, 0, 255}, lit ? lit[x] : Rgba8{255, 255, 255, 255}, shade[x].r);
            };
        }}});
    auto texture = [](int w, int h, int seed) {
        auto t = std::make_shared<Texture>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int i = (x * 37 + y * 101 + seed * 53) % 256;
                t->setPixel(x, y,
                            {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                             static_cast<std::uint8_t>((i * 7) % 256), static_cast<std::uint8_t>(i | 1)});
            }
        return t;
    };
    constexpr int w = 13, h = 7;
    const auto same = texture(w, h, 1), smaller = texture(4, 3, 2), larger = texture(29, 11, 3);
    struct Case {
        const Texture* source;
        Vector4 place; // degrees, scale, offset
        float aspect;
    } cases[] = {
        {same.get(), {0, 1, 0, 0}, 1},
        {smaller.get(), {0, 1, 0, 0}, 1},
        {larger.get(), {33, 0.7f, 0.1f, -0.2f}, float(w) / h},
        {same.get(), {-120, 1.6f, 0, 0.3f}, float(w) / h},
        {nullptr, {90, 0.5f, 0.25f, 0}, 1},
        {smaller.get(), {45, 0, 0, 0}, 1}, // a zero scale
    };
    for (const Case& c : cases) {
        Material m("Test/LampMask");
        m.setTexture("_Mask", texture(5, 9, 4));
        m.setVector("_Place", c.place);
        m.setFloat("_Aspect", c.aspect);
        Texture perPixel(w, h), byRows(w, h);
        fullScreenPass(c.source, perPixel, m.preparePass(0));
        fullScreenRowPass(c.source, byRows, m.prepareRowPass(0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(perPixel.pixel(x, y), byRows.pixel(x, y))
                    << "turn " << c.place.x << " scale " << c.place.y << " at " << x << "," << y;
    }
    // On a source of the destination's size, bilinear samples at pixel centres are the texels.
    Texture copy(w, h);
    fullScreenRowPass(same.get(), copy, [](const RowFragment& r) {
        const Rgba8* s = r.readBilinear(r.main);
        std::copy_n(s, r.width, r.out);
    });
    EXPECT_EQ(copy.pixels(), same->pixels());
}

class NamedTextures : public testsupport::EngineTest {
protected:
    NamedTextures() : EngineTest(testsupport::testPath("fixtures/data")) {}
};

TEST_F(NamedTextures, LoadOnceAndStandInWithOneWarningWhenTheyCannotBeHad) {
    const auto sprite = Texture::loadPng(testsupport::testPath("fixtures/data/sprites/LeftRight.png"));
    ASSERT_NE(sprite, nullptr);
    log_->clear();
    const auto lamp = Textures::get("LampMask");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->name(), "LampMask");
    EXPECT_EQ(lamp->pixels(), sprite->pixels()) << "the PNG's pixels";
    EXPECT_TRUE(log_->lines().empty());
    EXPECT_EQ(Textures::get("LampMask"), lamp) << "cached";

    struct Case {
        const char* name;
        const char* warning;
    } cases[] = {
        {"Absent", "[Textures] no texture 'Absent'"},
        {"../sprites/LeftRight", "[Textures] refused asset name '../sprites/LeftRight'"},
        {"", "[Textures] refused asset name ''"},
        {"Broken", "textures/Broken.png: not a PNG image"},
    };
    for (const Case& c : cases) {
        log_->clear();
        const auto t = Textures::get(c.name);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->width(), 1) << c.name;
        EXPECT_EQ(t->pixel(0, 0), (Rgba8{255, 255, 255, 255})) << "a white stand-in hides nothing";
        EXPECT_EQ(log_->lines().size(), 1u) << c.name;
        EXPECT_EQ(log_->count(c.warning), 1) << c.name;
        EXPECT_EQ(Textures::get(c.name), t) << c.name;
        EXPECT_EQ(log_->lines().size(), 1u) << "warned once: " << c.name;
    }

    // A material parameter set from a name samples the asset.
    Material m("Hidden/BlitCopy");
    m.setTexture("_Mask", Textures::get("LampMask"));
    EXPECT_EQ(m.getTexture("_Mask")->pixel(1, 0), sprite->pixel(1, 0));
}

} // namespace
