#include "game/Scripts/Camera/CompositeShader.h"

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PixelRows.h"
#include "engine/render/Shader.h"

#include <algorithm>
#include <array>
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
    if (main && main->height() > 0) c.aspect = static_cast<float>(main->width()) / main->height();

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

// The lamp, the door, the death fade and the anomaly on one mixed pixel.
Rgba8 finish(const Composite& c, Rgba8 p, Vector2 uv) {
    const std::uint8_t m = c.lampLit ? c.mask->pixels()[c.mask->texelIndex(c.maskXf.apply(uv))].r : 255;
    const unsigned k = static_cast<unsigned>(c.shade[m]);
    p = {div255(p.r * k), div255(p.g * k), div255(p.b * k), p.a};
    if (c.anomaly > 0) {
        const float dx = (uv.x - c.anomalyCentre.x) * c.aspect, dy = uv.y - c.anomalyCentre.y;
        const float off = std::fabs(std::sqrt(dx * dx + dy * dy) - c.anomaly);
        if (off < kRingHalfWidth) {
            const Rgba8 inverted{static_cast<std::uint8_t>(255 - p.r), static_cast<std::uint8_t>(255 - p.g),
                                 static_cast<std::uint8_t>(255 - p.b), p.a};
            p = lerp8(p, inverted, weight255(1 - off / kRingHalfWidth));
        }
    }
    return p;
}

FragmentFunction compositePass(const Material& m) {
    // Prepared at the first pixel, when the source (and so the aspect) is known, as the row form is.
    return [&m, c = std::optional<Composite>()](const Fragment& f) mutable {
        if (!c) c = prepare(m, f.main);
        const Rgba8 present = f.main ? toRgba8(f.sampleMain()) : kBlack;
        Rgba8 p = c->past ? lerp8(present, nearest(c->past.get(), f.uv, present), c->blend) : present;
        const Rgba8 fg =
            lerp8(nearest(c->presentF.get(), f.uv, kClear), nearest(c->pastF.get(), f.uv, kClear), c->blend);
        p = over8(over8(p, fg), nearest(c->player.get(), f.uv, kClear));
        return toColor(c->plain() ? p : finish(*c, p, f.uv));
    };
}

RowFunction compositeRows(const Material& m) {
    struct Rows {
        Composite c;
        std::vector<Rgba8> fg, clear;
    };
    auto rows = std::make_shared<Rows>();
    return [rows, &m, prepared = false](const RowFragment& r) mutable {
        Composite& c = rows->c;
        if (!prepared) {
            c = prepare(m, r.main);
            rows->fg.resize(static_cast<std::size_t>(r.width));
            rows->clear.assign(static_cast<std::size_t>(r.width), kClear);
            prepared = true;
        }
        const int w = r.width;
        Rgba8* out = r.out;
        const Rgba8* present = r.read(r.main);
        const Rgba8* past = c.past ? r.read(c.past.get()) : nullptr;
        if (!present)
            fillRow(out, kBlack, w);
        else if (past && c.blend > 0)
            lerpRow(present, past, c.blend, out, w);
        else
            std::copy(present, present + w, out);

        const Rgba8* pf = c.presentF ? r.read(c.presentF.get()) : nullptr;
        const Rgba8* paf = c.pastF ? r.read(c.pastF.get()) : nullptr;
        if (!pf) pf = rows->clear.data();
        if (!paf) paf = rows->clear.data();
        const Rgba8* fg = pf;
        if (c.blend == 255) {
            fg = paf;
        } else if (c.blend > 0) {
            lerpRow(pf, paf, c.blend, rows->fg.data(), w);
            fg = rows->fg.data();
        }
        overRow(out, fg, out, w);
        if (const Rgba8* player = c.player ? r.read(c.player.get()) : nullptr) overRow(out, player, out, w);

        if (c.plain()) return;
        const float iw = 1.0f / static_cast<float>(w);
        for (int x = 0; x < w; ++x) out[x] = finish(c, out[x], {(x + 0.5f) * iw, r.v});
    };
}

} // namespace

Rgba8 CompositeShader::PausePixel(Rgba8 c) {
    const int grey = (77 * c.r + 150 * c.g + 29 * c.b + 128) >> 8;
    const Rgba8 g{static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey),
                  static_cast<std::uint8_t>(grey), c.a};
    const Rgba8 washed = lerp8(c, g, 191);
    return {div255(washed.r * 128u), div255(washed.g * 128u), div255(washed.b * 128u), c.a};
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
                        {compositeRows, [](const Material&) -> RowFunction {
                             return [](const RowFragment& r) {
                                 const Rgba8* in = r.read(r.main);
                                 if (!in) {
                                     fillRow(r.out, PausePixel(kBlack), r.width);
                                     return;
                                 }
                                 for (int x = 0; x < r.width; ++x) r.out[x] = PausePixel(in[x]);
                             };
                         }}});
}

} // namespace Veskal
