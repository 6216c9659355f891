// The fast paths of the rasteriser against the plain forms they stand for: row passes against
// per-pixel passes, the pixel-row helpers against their one-pixel forms, integer quad spans against
// the pixel-centre rule, fills, and cached sprite placement against a moved transform.

#include "support/EngineFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/PixelRows.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

using namespace engine;
using namespace engine::render;

namespace {

// Channels that cross every rounding case the helpers have: 0, 255, both sides of 128, odd values.
std::shared_ptr<Texture> pattern(int w, int h, int seed) {
    auto t = std::make_shared<Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = (x * 37 + y * 101 + seed * 53) % 256;
            const std::uint8_t alpha = (x + y + seed) % 4 == 0   ? 255
                                       : (x + y + seed) % 4 == 1 ? 0
                                                                 : static_cast<std::uint8_t>(i);
            t->setPixel(x, y,
                        {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>((i * 7) % 256), alpha});
        }
    return t;
}

void registerRowMix() {
    Shaders::add(Shader{"Test/RowMix",
                        {[](const Material& m) -> FragmentFunction {
                             auto other = m.getTexture("_Other");
                             const int w = weight255(m.getFloat("_Amount"));
                             return [other, w](const Fragment& f) {
                                 const Rgba8 a = toRgba8(f.sampleMain());
                                 const Rgba8 b = other->pixels()[other->texelIndex(f.uv)];
                                 return toColor(over8(lerp8(a, b, w), b));
                             };
                         },
                         [](const Material&) -> FragmentFunction {
                             return [](const Fragment& f) { return Color(f.uv.x, f.uv.y, 0, 1); };
                         }},
                        {[](const Material& m) -> RowFunction {
                            auto other = m.getTexture("_Other");
                            const int w = weight255(m.getFloat("_Amount"));
                            return [other, w](const RowFragment& r) {
                                const Rgba8 *a = r.read(r.main), *b = r.read(other.get());
                                lerpRow(a, b, w, r.out, r.width);
                                overRow(r.out, b, r.out, r.width);
                            };
                        }}});
}

// Shaders are registered with the running engine.
class ShaderRowPass : public testsupport::EngineTest {};

TEST_F(ShaderRowPass, GivesThePixelsOfThePerPixelForm) {
    registerRowMix();
    // 13 wide: the four-pixel steps of the helpers leave a tail.
    constexpr int w = 13, h = 7;
    const auto same = pattern(w, h, 1), smaller = pattern(5, 3, 2), larger = pattern(29, 11, 3);
    struct Case {
        const char* shader;
        const Texture* source;
    } cases[] = {{"Sprites/Default", same.get()},   {"Sprites/Default", smaller.get()},
                 {"Hidden/BlitCopy", larger.get()}, {"Hidden/BlitCopy", nullptr},
                 {"Test/RowMix", same.get()},       {"Test/RowMix", smaller.get()},
                 {"Test/RowMix", larger.get()},     {"No/SuchShader", same.get()}};
    for (const Case& c : cases) {
        Material m(c.shader);
        m.setTexture("_Other", pattern(w + 3, h - 2, 4));
        m.setFloat("_Amount", 0.3f);
        const RowFunction rows = m.prepareRowPass(0);
        ASSERT_TRUE(rows) << c.shader;
        Texture perPixel(w, h), byRows(w, h);
        fullScreenPass(c.source, perPixel, m.preparePass(0));
        fullScreenRowPass(c.source, byRows, rows);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba8 p = perPixel.pixel(x, y), r = byRows.pixel(x, y);
                ASSERT_EQ(p, r) << c.shader << " source " << (c.source ? c.source->width() : 0) << " at " << x
                                << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b) << " "
                                << int(p.a) << " vs " << int(r.r) << " " << int(r.g) << " " << int(r.b) << " "
                                << int(r.a);
            }
    }
    // A pass with no row form stays per-pixel, and blit still draws it (blits draw in frames that draw).
    Material m("Test/RowMix");
    EXPECT_FALSE(m.prepareRowPass(1));
    auto dst = RenderTexture::create(4, 2);
    SceneManager::createScene("Stage");
    engine().system<RenderSystem>()->setAlwaysDraw(true);
    GameObject::create("Camera").addComponent<Camera>().addPostRender(
        [&](RenderTexture&, RenderTexture&) { Graphics::blit(same.get(), dst.get(), &m, 1); });
    frames(1);
    EXPECT_EQ(dst->pixel(3, 0), toRgba8(Color(0.875f, 0.25f, 0, 1)));
}

TEST(RowPass, BlitWithoutMaterialCopiesOrResamples) {
    const auto src = pattern(6, 4, 5);
    for (const auto& [w, h] : {std::pair{6, 4}, std::pair{11, 9}, std::pair{3, 2}}) {
        auto dst = RenderTexture::create(w, h);
        Graphics::blit(src.get(), dst.get());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(dst->pixel(x, y), toRgba8(src->sample({(x + 0.5f) / w, (y + 0.5f) / h})))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

TEST(PixelRows, RowsMatchTheirOnePixelForms) {
    for (unsigned x = 0; x <= 255u * 255u; ++x) ASSERT_EQ(div255(x), (x + 127) / 255) << x;
    EXPECT_EQ(weight255(-1), 0);
    EXPECT_EQ(weight255(0.3f), 77);
    EXPECT_EQ(weight255(2), 255);

    constexpr int n = 23;
    const auto a = pattern(n, 1, 6), b = pattern(n, 1, 7);
    const Rgba8* pa = a->pixels().data();
    const Rgba8* pb = b->pixels().data();
    for (int weight : {0, 1, 77, 128, 254, 255}) {
        Rgba8 out[n];
        lerpRow(pa, pb, weight, out, n);
        for (int i = 0; i < n; ++i) ASSERT_EQ(out[i], lerp8(pa[i], pb[i], weight)) << weight << " at " << i;
    }
    Rgba8 over[n];
    overRow(pa, pb, over, n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(over[i], over8(pa[i], pb[i])) << i;
    // In place, as passes chain them.
    Rgba8 chained[n];
    lerpRow(pa, pb, 77, chained, n);
    overRow(chained, pb, chained, n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(chained[i], over8(lerp8(pa[i], pb[i], 77), pb[i])) << i;
    // The two merged into one pass, apart and in place.
    const auto c = pattern(n, 1, 8);
    const Rgba8* pc = c->pixels().data();
    for (int weight : {0, 77, 255}) {
        Rgba8 merged[n], inPlace[n];
        lerpOverRow(pa, pb, weight, pc, merged, n);
        std::copy_n(pa, n, inPlace);
        lerpOverRow(inPlace, pb, weight, pc, inPlace, n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(merged[i], over8(lerp8(pa[i], pb[i], weight), pc[i])) << weight << " at " << i;
            ASSERT_EQ(inPlace[i], merged[i]) << weight << " at " << i;
        }
    }

    // Destinations with opaque runs (the fast form) and transparent or partial pixels among them.
    Rgba8 blended[n], expected[n];
    for (int i = 0; i < n; ++i) {
        blended[i] = pa[i];
        blended[i].a = i < 8 || i % 5 == 0 ? 255 : pa[i].a;
        expected[i] = blended[i];
        blendOver8(expected[i], pb[i]);
    }
    blendOverRow(blended, pb, n);
    for (int i = 0; i < n; ++i) ASSERT_EQ(blended[i], expected[i]) << i;
    Rgba8 filled[n];
    fillRow(filled, {1, 2, 3, 4}, n);
    for (const Rgba8& p : filled) ASSERT_EQ(p, (Rgba8{1, 2, 3, 4}));
}

TEST(PixelRows, TextureFillReachesEveryPixel) {
    // Sizes around the block the fill copies from, and colours with equal and unequal channels.
    for (int w : {1, 1023, 1025, 3000})
        for (Color c : {Color::black(), Color::white(), Color(0.2f, 0.4f, 0.6f, 1), Color::clear()}) {
            Texture t(w, 1);
            t.setPixel(w - 1, 0, {9, 9, 9, 9});
            t.fill(c);
            for (int x = 0; x < w; ++x) ASSERT_EQ(t.pixel(x, 0), toRgba8(c)) << w << " at " << x;
        }
    // A fill waits for the next use: a pixel written meanwhile lands on the filled texture, and a
    // caller overwriting every pixel drops the fill for good.
    Texture t(4, 1);
    t.fill(Color::white());
    t.setPixel(1, 0, {1, 2, 3, 4});
    EXPECT_EQ(t.pixel(0, 0), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(t.pixel(1, 0), (Rgba8{1, 2, 3, 4}));
    t.fill(Color::black());
    std::fill(t.pixelsToOverwrite().begin(), t.pixelsToOverwrite().end(), Rgba8{5, 6, 7, 8});
    for (int x = 0; x < 4; ++x) EXPECT_EQ(t.pixel(x, 0), (Rgba8{5, 6, 7, 8})) << x;
}

// A fill rewrites only what was drawn since the last fill of that colour: frame after frame of clears
// and draws (moving, opaque covering, textured, single pixels, whole-texture writes), resizes and
// changed colours leave the picture that a fresh texture given the same fill and draws holds, and
// every pixel outside drawnRect() is background().
TEST(PixelRows, ClearingOnlyWhatWasDrawnGivesTheFullClearsPicture) {
    const Color grey(0.2f, 0.4f, 0.6f, 1);
    struct Frame {
        const char* what;
        Color clear;
        int width, height;
        Vector2 at;    // lower left of the drawn square, in pixels
        float size;    // its side; past the target it covers it
        bool writeAll; // a write through pixels() as well
    } frames[] = {{"first frame", Color::clear(), 23, 17, {2, 3}, 5, false},
                  {"moved", Color::clear(), 23, 17, {14, 9}, 6, false},
                  {"moved again, a pixel written", Color::clear(), 23, 17, {-3, 12}, 4, true},
                  {"nothing drawn", Color::clear(), 23, 17, {100, 100}, 1, false},
                  {"new colour", grey, 23, 17, {5, 1}, 7, false},
                  {"same colour, covered by an opaque square", grey, 23, 17, {-1, -1}, 40, false},
                  {"after the cover", grey, 23, 17, {9, 9}, 3, false},
                  {"resized", grey, 11, 30, {3, 20}, 5, false},
                  {"back to transparent", Color::clear(), 11, 30, {0, 0}, 2, false}};
    const auto image = pattern(3, 3, 1);
    const auto draw = [&](RenderTexture& t, const Frame& f) {
        t.fill(f.clear);
        Rasterizer raster(t,
                          View{{t.width() * 0.5f, t.height() * 0.5f}, t.width() * 0.5f, t.height() * 0.5f});
        Fragment solid;
        solid.solid = f.size > 30 ? Color(0.9f, 0.1f, 0.3f, 1) : Color(0.9f, 0.1f, 0.3f, 0.5f);
        raster.drawQuadPixels(f.at, f.at + Vector2(f.size, 0), f.at + Vector2(0, f.size), solid);
        Fragment textured;
        textured.main = image.get();
        const Vector2 o = f.at + Vector2(1.5f, 2);
        raster.drawQuadPixels(o, o + Vector2(3, 1), o + Vector2(-1, 3), textured);
        t.setPixel(static_cast<int>(f.at.x) + 3, static_cast<int>(f.at.y), {1, 2, 3, 4});
        if (f.writeAll) t.pixels()[t.pixels().size() - 1] = {7, 7, 7, 7};
    };
    RenderTexture kept(23, 17);
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        if (kept.width() != f.width || kept.height() != f.height) kept.resize(f.width, f.height);
        draw(kept, f);
        RenderTexture fresh(f.width, f.height);
        draw(fresh, f);
        ASSERT_EQ(std::as_const(kept).pixels(), std::as_const(fresh).pixels());
        const PixelRect d = kept.drawnRect();
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                if (x >= d.x0 && x < d.x1 && y >= d.y0 && y < d.y1) continue;
                ASSERT_EQ(kept.pixel(x, y), kept.background()) << x << "," << y;
            }
    }
}

TEST(Rasterizer, QuadCoversExactlyThePixelCentresInsideIt) {
    // Rotated, mirrored and thin quads step their coordinates both ways along a row; the fifth is a
    // millionth of a pixel thick and long; the fourth covers the whole target (drawn as a fill), the
    // last all of it but the lower-left pixel.
    struct Quad {
        Vector2 o, lr, ul;
    } quads[] = {{{3.3f, 2.1f}, {20.7f, 9.4f}, {-1.2f, 14.9f}},
                 {{25.2f, 3.3f}, {4.1f, 1.7f}, {26.9f, 17.2f}},
                 {{2.25f, 18.6f}, {27.8f, 0.4f}, {3.05f, 19.9f}},
                 {{-5.5f, -3.1f}, {40.2f, -2.7f}, {-5.9f, 30.3f}},
                 {{1.1f, 1.3f}, {29.7f, 19.2f}, {1.1f + 1e-6f, 1.3f - 1e-6f}},
                 {{0.6f, -1}, {40, -1}, {-1, 30}}};
    constexpr int w = 31, h = 21;
    for (const Quad& q : quads) {
        Texture target(w, h);
        target.fill(Color::clear());
        Rasterizer raster(target, View{{w * 0.5f, h * 0.5f}, w * 0.5f, h * 0.5f});
        Fragment f;
        f.solid = Color::white();
        raster.drawQuadPixels(q.o, q.lr, q.ul, f);
        const double ux = q.lr.x - q.o.x, uy = q.lr.y - q.o.y, vx = q.ul.x - q.o.x, vy = q.ul.y - q.o.y;
        const double det = ux * vy - uy * vx;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double px = x + 0.5 - q.o.x, py = y + 0.5 - q.o.y;
                const double a = (vy * px - vx * py) / det, b = (-uy * px + ux * py) / det;
                // Centres a hair from an edge may go either way.
                const double margin = 1e-5;
                if (std::abs(a) < margin || std::abs(a - 1) < margin || std::abs(b) < margin ||
                    std::abs(b - 1) < margin)
                    continue;
                const bool inside = a > 0 && a < 1 && b > 0 && b < 1;
                ASSERT_EQ(target.pixel(x, y).a == 255, inside)
                    << "quad at " << q.o.x << " pixel " << x << "," << y;
            }
    }
}

TEST(Rasterizer, QuadsBeyondTheIntRangeAreClampedToTheTarget) {
    // Corners past the int range in pixels (a sprite a billion units wide, a huge scale), past float
    // range and NaN: covering quads fill the target, the others draw nothing, none converts out of range.
    constexpr float big = 1e9f * 72, huge = 1e30f, inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vector2 o, lr, ul;
        bool covers;
    } cases[] = {{"a billion units wide", {-big, -big}, {big, -big}, {-big, big}, true},
                 {"scaled by 1e30", {-huge, -huge}, {huge, -huge}, {-huge, huge}, true},
                 {"rotated and huge", {0, -huge}, {huge, 0}, {-huge, 0}, true},
                 {"wholly to the right", {1e12f, 0}, {2e12f, 0}, {1e12f, 1e12f}, false},
                 {"wholly below", {0, -2e12f}, {1e12f, -2e12f}, {0, -1e12f}, false},
                 {"infinite", {-inf, -inf}, {inf, -inf}, {-inf, inf}, false},
                 {"NaN corner", {nan, 0}, {10, 0}, {0, 10}, false}};
    Texture image(2, 2);
    image.fill(Color::white());
    const Texture* const mains[] = {nullptr, &image};
    for (const Case& c : cases)
        for (const Texture* main : mains) {
            Texture target(13, 7);
            target.fill(Color::clear());
            Rasterizer raster(target, View{{6.5f, 3.5f}, 6.5f, 3.5f});
            Fragment f;
            f.solid = Color::white();
            f.main = main;
            raster.drawQuadPixels(c.o, c.lr, c.ul, f);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(target.pixel(x, y).a, c.covers ? 255 : 0)
                        << c.what << (main ? " textured" : " solid") << " at " << x << "," << y;
        }
}

class SpritePlacement : public testsupport::EngineTest {
protected:
    SpritePlacement() : EngineTest(testsupport::testPath("fixtures/data")) {}
};

TEST_F(SpritePlacement, BoundsFollowParentsFlipsAndSprites) {
    SceneManager::createScene("Test");
    GameObject& parent = GameObject::create("Parent");
    GameObject& child = GameObject::create("Child");
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({1, 0, 0});
    Sprite wide;
    wide.name = "Wide";
    wide.width = 2;
    wide.height = 1;
    wide.pivot = {0, 0};
    Sprites::add(wide);
    auto& r = child.addComponent<SpriteRenderer>();
    r.setSprite("Wide");
    auto near = [](Vector3 a, Vector3 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    };
    EXPECT_TRUE(near(r.bounds().min(), {1, 0, 0}));
    EXPECT_TRUE(near(r.bounds().max(), {3, 1, 0}));
    parent.transform().setPosition({10, 5, 0});
    EXPECT_TRUE(near(r.bounds().min(), {11, 5, 0}));
    parent.transform().setEulerZ(90);
    EXPECT_TRUE(near(r.bounds().min(), {9, 6, 0}));
    EXPECT_TRUE(near(r.bounds().max(), {10, 8, 0}));
    parent.transform().setEulerZ(0);
    r.setFlipX(true);
    EXPECT_TRUE(near(r.bounds().min(), {9, 5, 0}));
    r.setSprite("NoSuchSpriteHere");
    EXPECT_TRUE(near(r.bounds().min(), {10.5f, 4.5f, 0}));
    r.setSprite("");
    EXPECT_FALSE(r.bounds().valid);
}

} // namespace
