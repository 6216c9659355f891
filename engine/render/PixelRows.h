#pragma once
// 8-bit pixel arithmetic for row passes: whole rows at a time, so that a pass can combine its source
// rows without leaving integers. The one-pixel forms give the very same values, so that a per-pixel
// form of a pass can agree with its row form to the bit. Rounding is to the nearest 255th.

#include "engine/render/Texture.h"

#include <cstdint>

namespace engine::render {

// The weight of a 0..1 blend factor in 255ths (clamped).
inline int weight255(float t) { return t <= 0 ? 0 : t >= 1 ? 255 : static_cast<int>(t * 255.0f + 0.5f); }

// x / 255 rounded to nearest, for 0 <= x <= 255 * 255.
inline std::uint8_t div255(unsigned x) {
    const unsigned t = x + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// a + (b - a) * weight / 255 on each channel, alpha included; weight in 0..255.
inline Rgba8 lerp8(Rgba8 a, Rgba8 b, int weight) {
    const unsigned w = static_cast<unsigned>(weight), iw = 255u - w;
    return {div255(a.r * iw + b.r * w), div255(a.g * iw + b.g * w), div255(a.b * iw + b.b * w),
            div255(a.a * iw + b.a * w)};
}

// `above` over `below`: the colour moves toward above's by above's alpha, the alphas combine as
// "over". The exact straight-alpha result wherever `below` is opaque.
inline Rgba8 over8(Rgba8 below, Rgba8 above) {
    const unsigned a = above.a, ia = 255u - a;
    return {div255(above.r * a + below.r * ia), div255(above.g * a + below.g * ia),
            div255(above.b * a + below.b * ia), static_cast<std::uint8_t>(a + div255(below.a * ia))};
}

// Straight-alpha "over" of `s` onto `d`, the blending of sprites. The usual targets are opaque (cameras
// clearing to a solid colour) or fully transparent where nothing was drawn yet; both have an exact
// integer form, and over8 is that form where `d` is opaque.
inline void blendOver8(Rgba8& d, Rgba8 s) {
    const int a = s.a;
    if (a == 0) return;
    if (a == 255 || d.a == 0) {
        d = s;
        return;
    }
    const int ia = 255 - a;
    if (d.a == 255) {
        d.r = static_cast<std::uint8_t>((s.r * a + d.r * ia + 127) / 255);
        d.g = static_cast<std::uint8_t>((s.g * a + d.g * ia + 127) / 255);
        d.b = static_cast<std::uint8_t>((s.b * a + d.b * ia + 127) / 255);
        return;
    }
    const int da = d.a * ia;       // destination weight, scaled by 255
    const int outA = a * 255 + da; // scaled by 255
    auto mix = [&](int sc, int dc) {
        return static_cast<std::uint8_t>((sc * a * 255 + dc * da + outA / 2) / outA);
    };
    d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>((outA + 127) / 255)};
}

// Sets `count` pixels to one value.
void fillRow(Rgba8* dst, Rgba8 value, int count);
// blendOver8 of `src` onto `dst` over `count` pixels; the two must not overlap.
void blendOverRow(Rgba8* dst, const Rgba8* src, int count);
// lerp8 over `count` pixels; `out` may be `a` or `b` but must not overlap them otherwise.
void lerpRow(const Rgba8* a, const Rgba8* b, int weight, Rgba8* out, int count);
// over8 over `count` pixels; `out` may be `below` or `above` but must not overlap them otherwise.
void overRow(const Rgba8* below, const Rgba8* above, Rgba8* out, int count);
// over8(lerp8(a, b, weight), above) over `count` pixels in one pass: lerpRow then overRow without the
// row in between; `out` may be any of the inputs but must not overlap them otherwise.
void lerpOverRow(const Rgba8* a, const Rgba8* b, int weight, const Rgba8* above, Rgba8* out, int count);

} // namespace engine::render
