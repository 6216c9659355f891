#include "engine/render/Rasterizer.h"

#include "engine/render/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

bool View::overlaps(Vector2 min, Vector2 max) const {
    return max.x >= center.x - halfWidth && min.x <= center.x + halfWidth && max.y >= center.y - halfHeight &&
           min.y <= center.y + halfHeight;
}

Rasterizer::Rasterizer(Texture& target, View view)
    : target_(target), view_(view), scaleX_(target.width() / (2 * std::max(view.halfWidth, 1e-6f))),
      scaleY_(target.height() / (2 * std::max(view.halfHeight, 1e-6f))) {}

Vector2 Rasterizer::toPixel(Vector2 world) const {
    return {(world.x - view_.center.x) * scaleX_ + target_.width() * 0.5f,
            (world.y - view_.center.y) * scaleY_ + target_.height() * 0.5f};
}

void Rasterizer::clear(Color c) { target_.fill(c); }

namespace {

inline void blendOver(Rgba8& d, Color s) { blendOver8(d, toRgba8(s)); }

// Texels and colours of a span go through a buffer of this many pixels, blended a buffer at a time.
constexpr int kSpanChunk = 256;

// Quad coordinates in 32.32 fixed point: a row's span and its texels come out of integer steps, so
// the span is clipped once per row and the loop over it tests nothing.
constexpr double kFixedOne = 4294967296.0;
constexpr std::int64_t kFixedUnit = std::int64_t{1} << 32;
// Coordinates beyond this (quads thinner than a hundred-millionth of a pixel) would overflow.
constexpr double kFixedLimit = 1e8;

// 128-bit, where the value of a coordinate far along a row cannot overflow.
__extension__ using Wide = __int128;

// Narrows [lo, hi] to the pixels x where f + k (x - x0) lies in [0, 1) (fixed point), or makes lo > hi.
// `inverseAbsK` is 1 / |k|. The ends are found in double, then moved onto the exact integer answer,
// which is at most a step away: a division per end per row would cost more than the rest of the row.
void clipSpan(std::int64_t f, std::int64_t k, double inverseAbsK, int x0, int& lo, int& hi) {
    if (lo > hi) return;
    if (k == 0) {
        if (f < 0 || f >= kFixedUnit) lo = 1, hi = 0;
        return;
    }
    // A falling value v is the rising value (1 - unit) - v, in [0, 1) exactly where v is.
    if (k < 0) f = kFixedUnit - 1 - f, k = -k;
    const int sLo = lo - x0, sHi = hi - x0; // steps from x0
    const auto value = [&](int s) { return static_cast<Wide>(f) + static_cast<Wide>(k) * s; };
    const double firstReal = static_cast<double>(-f) * inverseAbsK;
    const double lastReal = static_cast<double>(kFixedUnit - 1 - f) * inverseAbsK;
    int first, last;
    if (!(firstReal > sLo)) {
        first = sLo;
    } else if (firstReal > sHi + 1) {
        first = sHi + 1;
    } else {
        first = static_cast<int>(firstReal); // positive, so truncation is the floor
        first += first < firstReal;
    }
    if (!(lastReal < sHi)) {
        last = sHi;
    } else if (lastReal < sLo - 1) {
        last = sLo - 1;
    } else {
        last = static_cast<int>(lastReal);
        last -= last > lastReal;
    }
    while (first <= sHi && value(first) < 0) ++first;
    while (first > sLo && value(first - 1) >= 0) --first;
    while (last >= sLo && value(last) >= kFixedUnit) --last;
    while (last < sHi && value(last + 1) < kFixedUnit) ++last;
    lo = x0 + first;
    hi = x0 + last;
}

// The floor of v in fixed point, for |v| <= kFixedLimit; inline where std::floor would be a call.
inline std::int64_t toFixed(double v) {
    const double scaled = v * kFixedOne;
    const auto t = static_cast<std::int64_t>(scaled);
    return t - (t > scaled);
}

// A fixed-point coordinate as the uv a shader sees, kept below 1 as the fixed value is.
inline float toUv(std::uint64_t f) {
    return std::min(static_cast<float>(static_cast<double>(f) / kFixedOne), 0.99999994f);
}

inline int mul255(int a, int b) { return (a * b + 127) / 255; }

// Multiplies `count` pixels channel by channel by `tint` (mul255), four at a time where it can.
void tintRow(Rgba8* p, int count, Rgba8 tint) {
    int i = 0;
#if defined(__SSE2__)
    // (t + (t >> 8)) >> 8 with t = x + 128 is (x + 127) / 255 for every product of two bytes.
    const __m128i factor = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const auto times = [&](__m128i x) {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, factor), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i out =
            _mm_packus_epi16(times(_mm_unpacklo_epi8(v, zero)), times(_mm_unpackhi_epi8(v, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), out);
    }
#endif
    for (; i < count; ++i)
        p[i] = {static_cast<std::uint8_t>(mul255(p[i].r, tint.r)),
                static_cast<std::uint8_t>(mul255(p[i].g, tint.g)),
                static_cast<std::uint8_t>(mul255(p[i].b, tint.b)),
                static_cast<std::uint8_t>(mul255(p[i].a, tint.a))};
}

// A pixel coordinate as an index clamped to [lo, hi], clamped while still a float: a quad far beyond
// the target (a huge sprite or scale) has corners outside the int range. NaN gives lo.
inline int clampedIndex(float v, int lo, int hi) {
    if (!(v >= static_cast<float>(lo))) return lo;
    return v <= static_cast<float>(hi) ? static_cast<int>(v) : hi;
}

} // namespace

void Rasterizer::blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= target_.width() || y >= target_.height()) return;
    blendOver(target_.pixelsToDrawIn({x, y, x + 1, y + 1})[static_cast<std::size_t>(y) * target_.width() + x],
              c);
}

void Rasterizer::drawQuadPixels(Vector2 o, Vector2 lr, Vector2 ul, const Fragment& base,
                                const FragmentFunction* shader) {
    const Vector2 u = lr - o;
    const Vector2 v = ul - o;
    // In double, where the products of float corners cannot overflow; NaN or infinite corners fail.
    const double exactDet = static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
    if (!(std::abs(exactDet) >= 1e-9) || !std::isfinite(exactDet)) return;
    const Vector2 ur = lr + v;
    const float minX = std::min({o.x, lr.x, ul.x, ur.x}), maxX = std::max({o.x, lr.x, ul.x, ur.x});
    const float minY = std::min({o.y, lr.y, ul.y, ur.y}), maxY = std::max({o.y, lr.y, ul.y, ur.y});
    const int x0 = clampedIndex(std::floor(minX), 0, target_.width());
    const int x1 = clampedIndex(std::ceil(maxX), -1, target_.width() - 1);
    const int y0 = clampedIndex(std::floor(minY), 0, target_.height());
    const int y1 = clampedIndex(std::ceil(maxY), -1, target_.height() - 1);
    if (x0 > x1 || y0 > y1) return;

    // (p - o) = a u + b v, solved with the inverse of [u v]; a and b step linearly along a row.
    const double ia = v.y / exactDet, ib = -v.x / exactDet, ic = -u.y / exactDet, id = u.x / exactDet;
    if (std::abs(ia) > kFixedLimit || std::abs(ib) > kFixedLimit || std::abs(ic) > kFixedLimit ||
        std::abs(id) > kFixedLimit)
        return;
    const std::int64_t stepA = toFixed(ia), stepB = toFixed(ic);
    const double inverseA = stepA ? 1.0 / std::abs(static_cast<double>(stepA)) : 0.0;
    const double inverseB = stepB ? 1.0 / std::abs(static_cast<double>(stepB)) : 0.0;
    const double px0 = x0 + 0.5 - static_cast<double>(o.x);
    // The pixels [lo, hi] of row y that the quad covers, with its fixed-point coordinates at x0; false
    // when it covers none.
    const auto span = [&](int y, int& lo, int& hi, std::int64_t& fa0, std::int64_t& fb0) {
        const double py = y + 0.5 - static_cast<double>(o.y);
        const double a0 = ia * px0 + ib * py, b0 = ic * px0 + id * py;
        if (std::abs(a0) > kFixedLimit || std::abs(b0) > kFixedLimit) return false;
        fa0 = toFixed(a0), fb0 = toFixed(b0);
        lo = x0, hi = x1;
        clipSpan(fa0, stepA, inverseA, x0, lo, hi);
        clipSpan(fb0, stepB, inverseB, x0, lo, hi);
        return lo <= hi;
    };
    const int w = target_.width();
    Fragment f = base;
    const Texture* tex = base.main;
    const Rgba8* texels = tex && tex->width() > 0 && tex->height() > 0 ? tex->pixels().data() : nullptr;
    const std::int64_t tw = texels ? tex->width() : 0, th = texels ? tex->height() : 0;
    const Rgba8 tint = toRgba8(base.tint);
    const bool white = tint == Rgba8{255, 255, 255, 255};
    const Rgba8 solid = toRgba8(base.solid);
    const int sr = mul255(solid.r, tint.r), sg = mul255(solid.g, tint.g), sb = mul255(solid.b, tint.b),
              sa = mul255(solid.a, tint.a);
    const Rgba8 opaqueSolid{static_cast<std::uint8_t>(sr), static_cast<std::uint8_t>(sg),
                            static_cast<std::uint8_t>(sb), 255};
    const Rgba8 translucentSolid{opaqueSolid.r, opaqueSolid.g, opaqueSolid.b, static_cast<std::uint8_t>(sa)};
    // An opaque solid quad over the whole target (a grey-box backdrop) leaves one colour: a fill, which
    // rewrites only what was drawn since the last fill of that colour.
    if (!shader && !texels && sa >= 255 && x0 == 0 && y0 == 0 && x1 == w - 1 && y1 == target_.height() - 1) {
        bool covers = true;
        for (int y = y0; y <= y1 && covers; ++y) {
            int lo, hi;
            std::int64_t fa0, fb0;
            covers = span(y, lo, hi, fa0, fb0) && lo == 0 && hi == w - 1;
        }
        if (covers) {
            target_.fill(opaqueSolid);
            return;
        }
    }
    auto& px = target_.pixelsToDrawIn({x0, y0, x1 + 1, y1 + 1});
    // Made once per quad, not per row: a textured quad gathers a span's texels into it, a translucent
    // solid one blends its colour from it.
    std::array<Rgba8, kSpanChunk> buffer;
    if (!texels && sa < 255) buffer.fill(translucentSolid);
    for (int y = y0; y <= y1; ++y) {
        int lo, hi;
        std::int64_t fa0, fb0;
        if (!span(y, lo, hi, fa0, fb0)) continue;
        // Unsigned, so that steps of very thin quads wrap rather than overflow: every value taken
        // inside the span is in range, and so exact.
        const auto steps = static_cast<std::uint64_t>(lo - x0);
        std::uint64_t a = static_cast<std::uint64_t>(fa0) + static_cast<std::uint64_t>(stepA) * steps;
        std::uint64_t b = static_cast<std::uint64_t>(fb0) + static_cast<std::uint64_t>(stepB) * steps;
        Rgba8* row = px.data() + static_cast<std::size_t>(y) * w;
        if (shader) {
            for (int x = lo; x <= hi; ++x) {
                f.uv = {toUv(a), toUv(b)};
                f.screen = {x + 0.5f, y + 0.5f};
                blendOver(row[x], (*shader)(f));
                a += static_cast<std::uint64_t>(stepA);
                b += static_cast<std::uint64_t>(stepB);
            }
        } else if (texels) {
            // Texel coordinates as fixed-point products, stepped rather than multiplied per pixel.
            const auto utw = static_cast<std::uint64_t>(tw), uth = static_cast<std::uint64_t>(th);
            std::uint64_t tu = a * utw, tv = b * uth;
            const std::uint64_t stepU = static_cast<std::uint64_t>(stepA) * utw;
            const std::uint64_t stepV = static_cast<std::uint64_t>(stepB) * uth;
            for (int x = lo; x <= hi; x += kSpanChunk) {
                const int n = std::min(kSpanChunk, hi - x + 1);
                for (int i = 0; i < n; ++i, tu += stepU, tv += stepV)
                    buffer[i] = texels[(tv >> 32) * utw + (tu >> 32)];
                if (!white) tintRow(buffer.data(), n, tint);
                blendOverRow(row + x, buffer.data(), n);
            }
        } else if (sa >= 255) {
            fillRow(row + lo, opaqueSolid, hi - lo + 1);
        } else {
            for (int x = lo; x <= hi; x += kSpanChunk)
                blendOverRow(row + x, buffer.data(), std::min(kSpanChunk, hi - x + 1));
        }
    }
}

void Rasterizer::drawQuad(Vector2 lowerLeft, Vector2 lowerRight, Vector2 upperLeft, const Fragment& base,
                          const FragmentFunction* shader) {
    drawQuadPixels(toPixel(lowerLeft), toPixel(lowerRight), toPixel(upperLeft), base, shader);
}

void Rasterizer::drawLine(Vector2 a, Vector2 b, float width, Color color) {
    const Vector2 pa = toPixel(a), pb = toPixel(b);
    Vector2 d = pb - pa;
    const float len = d.magnitude();
    if (len < 1e-6f) return;
    // At least one pixel thick, so thin lines stay visible at any zoom.
    const float half = std::max(width * scaleY_, 1.0f) * 0.5f;
    const Vector2 n = Vector2(-d.y, d.x) * (half / len);
    Fragment f;
    f.solid = color;
    drawQuadPixels(pa - n, pb - n, pa + n, f);
}

void fullScreenRowPass(const Texture* source, Texture& destination, const RowFunction& pass) {
    const int w = destination.width(), h = destination.height();
    if (w == 0 || h == 0 || !pass) return;
    auto& px = destination.pixelsToOverwrite();
    RowScratch scratch;
    RowFragment r;
    r.width = w;
    r.height = h;
    r.main = source;
    r.scratch = &scratch;
    const float ih = 1.0f / h;
    for (int y = 0; y < h; ++y) {
        r.y = y;
        r.v = (y + 0.5f) * ih;
        r.out = px.data() + static_cast<std::size_t>(y) * w;
        scratch.used = 0;
        pass(r);
    }
}

void fullScreenPass(const Texture* source, Texture& destination, const FragmentFunction& pass) {
    const int w = destination.width(), h = destination.height();
    if (w == 0 || h == 0) return;
    auto& px = destination.pixelsToOverwrite();
    Fragment f;
    f.main = source;
    const float iw = 1.0f / w, ih = 1.0f / h;
    for (int y = 0; y < h; ++y) {
        Rgba8* row = px.data() + static_cast<std::size_t>(y) * w;
        f.uv.y = (y + 0.5f) * ih;
        f.screen.y = y + 0.5f;
        for (int x = 0; x < w; ++x) {
            f.uv.x = (x + 0.5f) * iw;
            f.screen.x = x + 0.5f;
            row[x] = toRgba8(pass(f));
        }
    }
}

} // namespace engine::render
