#include "game/Scripts/Camera/CompositeShader.h"

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PixelRows.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace Veskal {

using namespace engine;
using namespace engine::render;

namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kClear{0, 0, 0, 0};
// Half the width of the anomaly's ring, in screen heights.
constexpr float kRingHalfWidth = 0.03f;

// The mask is read once per block of 4 x 4 pixels, at the block's centre: a mask texel covers several
// screen pixels anyway, and a lookup per pixel would cost more than the rest of the pass.
constexpr int kBlockShift = 2;
constexpr int kBlock = 1 << kBlockShift;

// What pass 0 reads from the material, worked out once per draw.
struct Composite {
    std::shared_ptr<Texture> past, pastF, presentF, player, mask;
    int blend = 0;                // 255ths
    bool lampLit = false;         // the mask matters
    std::array<int, 256> shade{}; // brightness in 255ths by the mask's red channel
    UvTransform maskXf;
    float anomaly = 0; // ring radius; 0: no ring
    Vector2 anomalyCentre;
    float aspect = 1;
    float blockU = 1, blockV = 1; // one block of the source in uv

    // Whether the last step leaves every pixel as it is.
    bool plain() const { return !lampLit && shade[255] == 255 && anomaly <= 0; }
};

Composite prepare(const Material& m, const Texture* main) {
    Composite c;
    c.past = m.getTexture("_PastTex");
    c.pastF = m.getTexture("_PastFTex");
    c.presentF = m.getTexture("_PresentFTex");
    c.player = m.getTexture("_PlayerTex");
    c.mask = m.getTexture("_MaskTex");
    if (c.mask && (c.mask->width() == 0 || c.mask->height() == 0)) c.mask = nullptr;
    c.blend = weight255(m.getFloat("_Blend"));
    if (main && main->height() > 0 && main->width() > 0) {
        c.aspect = static_cast<float>(main->width()) / main->height();
        c.blockU = static_cast<float>(kBlock) / main->width();
        c.blockV = static_cast<float>(kBlock) / main->height();
    }

    const float lamp = math::clamp01(m.getFloat("_IsLampOn"));
    const float soft = m.getFloat("_SoftEdges");
    const float door = 1 - math::clamp01(m.getFloat("_Darkness"));
    const float death = 1 - math::clamp01(m.getFloat("_DeathValue"));
    c.lampLit = lamp > 0 && c.mask;
    for (int v = 0; v < 256; ++v) {
        const float mv = v / 255.0f;
        // The light ramps up across the mask's half value over the width of the soft edges.
        const float lit =
            soft > 0 ? math::clamp01((mv - (0.5f - soft)) / (2 * soft)) : (mv >= 0.5f ? 1.0f : 0.0f);
        const float lampK = c.lampLit ? 1 - lamp * (1 - CompositeShader::ambient) * (1 - lit) : 1;
        c.shade[static_cast<std::size_t>(v)] = weight255(lampK * door * death);
    }

    const Vector4 shift = m.getVector("_Shift");
    const float degrees = std::atan2(m.getFloat("_RotSin"), m.getFloat("_RotCos")) * math::Rad2Deg;
    // A square mask twice the screen height, its centre (the lamp) at the screen centre less the shift;
    // reversed, it is mirrored.
    const float sx = (m.getFloat("_Reversed") > 0.5f ? -2.0f : 2.0f) / c.aspect;
    c.maskXf = UvTransform({0.5f, 0.5f}, degrees, {sx, 2.0f}, {-shift.x, -shift.y}, c.aspect);

    c.anomaly = m.getFloat("_Anomaly");
    const Vector4 as = m.getVector("_AnomalyShift");
    c.anomalyCentre = {0.5f + as.x, 0.5f + as.y};
    return c;
}

Rgba8 nearest(const Texture* t, Vector2 uv, Rgba8 missing) {
    return t && t->width() > 0 && t->height() > 0 ? t->pixels()[t->texelIndex(uv)] : missing;
}

// The brightness (255ths) of block (bx, by).
int blockShade(const Composite& c, int bx, int by) {
    if (!c.lampLit) return c.shade[255];
    const Vector2 uv{(static_cast<float>(bx) + 0.5f) * c.blockU, (static_cast<float>(by) + 0.5f) * c.blockV};
    return c.shade[c.mask->pixels()[c.mask->texelIndex(c.maskXf.apply(uv))].r];
}

// The anomaly's ring on one shaded pixel: inverted at the ring, fading out to either side.
Rgba8 ring(const Composite& c, Rgba8 p, Vector2 uv) {
    const float dx = (uv.x - c.anomalyCentre.x) * c.aspect, dy = uv.y - c.anomalyCentre.y;
    const float off = std::fabs(std::sqrt(dx * dx + dy * dy) - c.anomaly);
    if (off >= kRingHalfWidth) return p;
    const Rgba8 inverted{static_cast<std::uint8_t>(255 - p.r), static_cast<std::uint8_t>(255 - p.g),
                         static_cast<std::uint8_t>(255 - p.b), p.a};
    return lerp8(p, inverted, weight255(1 - off / kRingHalfWidth));
}

// overRow of `above` onto `out` in place, skipping the stretches where `above` is fully transparent,
// which over leaves as they are: the foregrounds and the boy cover little of the screen.
void overVisible(Rgba8* out, const Rgba8* above, int w) {
    constexpr int kSpan = 16;
    constexpr std::uint32_t kAlphaBits = std::bit_cast<std::uint32_t>(Rgba8{0, 0, 0, 255});
    // Whether any pixel of [x, x + n) has some alpha: the pixels read as words and or'ed.
    auto visible = [above](int x, int n) {
        std::uint32_t any = 0;
        for (int i = 0; i < n; ++i) any |= std::bit_cast<std::uint32_t>(above[x + i]);
        return (any & kAlphaBits) != 0;
    };
    int runStart = -1;
    for (int x = 0; x < w; x += kSpan) {
        const bool seen = visible(x, std::min(kSpan, w - x));
        if (seen && runStart < 0) runStart = x;
        if (!seen && runStart >= 0) {
            overRow(out + runStart, above + runStart, out + runStart, x - runStart);
            runStart = -1;
        }
    }
    if (runStart >= 0) overRow(out + runStart, above + runStart, out + runStart, w - runStart);
}

// The columns [from, to) of a layer's row that may hold something other than transparent black: a layer
// of the destination's size cleared to it holds nothing else outside the rectangle drawn since its clear.
struct Span {
    int from = 0, to = 0;

    bool empty() const { return from >= to; }
};

Span drawnSpan(const RowFragment& r, const Texture* t) {
    if (!t || t->width() == 0 || t->height() == 0) return {};
    if (t->width() != r.width || t->height() != r.height || t->background() != kClear) return {0, r.width};
    const PixelRect d = t->drawnRect();
    if (r.y < d.y0 || r.y >= d.y1) return {};
    return {d.x0, d.x1};
}

Span unite(Span a, Span b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.from, b.from), std::max(a.to, b.to)};
}

// Both forms work on a destination of the source's size: the present image drawn onto the screen.
FragmentFunction compositePass(const Material& m) {
    // Prepared at the first pixel, when the source (and so the aspect) is known, as the row form is.
    return [&m, c = std::optional<Composite>()](const Fragment& f) mutable {
        if (!c) c = prepare(m, f.main);
        const Rgba8 present = f.main ? toRgba8(f.sampleMain()) : kBlack;
        Rgba8 p = c->past ? lerp8(present, nearest(c->past.get(), f.uv, present), c->blend) : present;
        const Rgba8 fg =
            lerp8(nearest(c->presentF.get(), f.uv, kClear), nearest(c->pastF.get(), f.uv, kClear), c->blend);
        p = over8(over8(p, fg), nearest(c->player.get(), f.uv, kClear));
        if (c->plain()) return toColor(p);
        const int x = static_cast<int>(f.screen.x), y = static_cast<int>(f.screen.y);
        p = lerp8(kBlack, p, blockShade(*c, x >> kBlockShift, y >> kBlockShift));
        return toColor(c->anomaly > 0 ? ring(*c, p, f.uv) : p);
    };
}

RowFunction compositeRows(const Material& m) {
    struct Rows {
        Composite c;
        std::vector<Rgba8> fg, clear, black;
        std::vector<int> shades; // per block of the current block row
        int shadedBlockRow = -1;
    };
    auto rows = std::make_shared<Rows>();
    return [rows, &m, prepared = false](const RowFragment& r) mutable {
        Composite& c = rows->c;
        const int w = r.width;
        if (!prepared) {
            c = prepare(m, r.main);
            rows->fg.resize(static_cast<std::size_t>(w));
            rows->clear.assign(static_cast<std::size_t>(w), kClear);
            rows->black.assign(static_cast<std::size_t>(w), kBlack);
            rows->shades.resize(static_cast<std::size_t>((w + kBlock - 1) >> kBlockShift));
            prepared = true;
        }
        Rgba8* out = r.out;
        const Rgba8* present = r.read(r.main);
        if (!present) present = rows->black.data();
        const Rgba8* past = c.past ? r.read(c.past.get()) : nullptr;
        if (past && c.blend > 0)
            lerpRow(present, past, c.blend, out, w);
        else
            std::copy(present, present + w, out);
        // The foregrounds mixed like the layers, then the boy, each only where it holds something: over
        // leaves the pixels under a transparent one as they are.
        const Span presentF = c.blend < 255 ? drawnSpan(r, c.presentF.get()) : Span{};
        const Span pastF = c.blend > 0 ? drawnSpan(r, c.pastF.get()) : Span{};
        if (const Span s = unite(presentF, pastF); !s.empty()) {
            const Rgba8* pf = presentF.empty() ? nullptr : r.read(c.presentF.get());
            const Rgba8* paf = pastF.empty() ? nullptr : r.read(c.pastF.get());
            if (!pf) pf = rows->clear.data();
            if (!paf) paf = rows->clear.data();
            const Rgba8* fg = pf;
            if (c.blend == 255) {
                fg = paf;
            } else if (c.blend > 0) {
                lerpRow(pf + s.from, paf + s.from, c.blend, rows->fg.data() + s.from, s.to - s.from);
                fg = rows->fg.data();
            }
            overVisible(out + s.from, fg + s.from, s.to - s.from);
        }
        const Span boy = drawnSpan(r, c.player.get());
        if (const Rgba8* player = boy.empty() ? nullptr : r.read(c.player.get()))
            overVisible(out + boy.from, player + boy.from, boy.to - boy.from);
        if (c.plain()) return;

        const int blockRow = r.y >> kBlockShift;
        if (blockRow != rows->shadedBlockRow) {
            for (std::size_t b = 0; b < rows->shades.size(); ++b)
                rows->shades[b] = blockShade(c, static_cast<int>(b), blockRow);
            rows->shadedBlockRow = blockRow;
        }
        // Runs of blocks of one brightness at a time: outside the cone and inside it the runs are long.
        const std::size_t blocks = rows->shades.size();
        for (std::size_t b = 0; b < blocks;) {
            const int k = rows->shades[b];
            std::size_t e = b + 1;
            while (e < blocks && rows->shades[e] == k) ++e;
            const int from = static_cast<int>(b) << kBlockShift;
            const int to = std::min(w, static_cast<int>(e) << kBlockShift);
            if (k < 255) lerpRow(rows->black.data(), out + from, k, out + from, to - from);
            b = e;
        }
        if (c.anomaly <= 0) return;
        const float iw = 1.0f / static_cast<float>(w);
        for (int x = 0; x < w; ++x) out[x] = ring(c, out[x], {(x + 0.5f) * iw, r.v});
    };
}

Rgba8 grey(Rgba8 c) {
    const auto g = static_cast<std::uint8_t>((77 * c.r + 150 * c.g + 29 * c.b + 128) >> 8);
    return {g, g, g, c.a};
}

// How far pass 1 washes the colours toward grey, and how bright it leaves them, in 255ths.
constexpr int kPauseWash = 191;
constexpr int kPauseBrightness = 128;

RowFunction pauseRows(const Material&) {
    auto buffer = std::make_shared<std::vector<Rgba8>>();
    return [buffer](const RowFragment& r) {
        const int w = r.width;
        if (buffer->size() != static_cast<std::size_t>(2 * w)) {
            buffer->resize(static_cast<std::size_t>(2 * w));
            fillRow(buffer->data() + w, kBlack, w);
        }
        Rgba8* greys = buffer->data();
        const Rgba8* black = greys + w;
        const Rgba8* in = r.read(r.main);
        if (!in) {
            fillRow(r.out, CompositeShader::PausePixel(kBlack), w);
            return;
        }
        for (int x = 0; x < w; ++x) greys[x] = grey(in[x]);
        lerpRow(in, greys, kPauseWash, r.out, w);
        lerpRow(black, r.out, kPauseBrightness, r.out, w);
    };
}

} // namespace

Rgba8 CompositeShader::PausePixel(Rgba8 c) {
    return lerp8(kBlack, lerp8(c, grey(c), kPauseWash), kPauseBrightness);
}

void CompositeShader::Register() {
    if (Shaders::find(name)) return;
    Shaders::add(Shader{name,
                        {compositePass,
                         [](const Material&) -> FragmentFunction {
                             return [](const Fragment& f) {
                                 return toColor(PausePixel(f.main ? toRgba8(f.sampleMain()) : kBlack));
                             };
                         }},
                        {compositeRows, pauseRows}});
}

} // namespace Veskal
