#include "engine/render/PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::render {

#if defined(__SSE2__)
namespace {

// Four pixels at a time in 16-bit lanes, two pixels per register; the compiler does not find this
// itself because "over" spreads each pixel's alpha over its channels.
inline __m128i load4(const Rgba8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store4(Rgba8* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// div255 on each 16-bit lane.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i lerp2(__m128i a, __m128i b, __m128i w, __m128i iw) {
    return div255x8(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)));
}

inline __m128i over2(__m128i below, __m128i above) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(above, 0xFF), 0xFF);
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i belowPart = _mm_mullo_epi16(below, ia);
    const __m128i colour = div255x8(_mm_add_epi16(_mm_mullo_epi16(above, a), belowPart));
    const __m128i alpha = _mm_add_epi16(a, div255x8(belowPart));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, alpha));
}

} // namespace
#endif

namespace {
// Runs `four(x)` on each group of four pixels (with SSE2) and `one(x)` on the pixels left over.
template <class Four, class One>
inline void eachPixel(int count, [[maybe_unused]] Four four, One one) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) four(x);
#endif
    for (; x < count; ++x) one(x);
}

#if defined(__SSE2__)
// The low and high two pixels of four in 16-bit lanes, and back.
inline __m128i low2(__m128i p) { return _mm_unpacklo_epi8(p, _mm_setzero_si128()); }
inline __m128i high2(__m128i p) { return _mm_unpackhi_epi8(p, _mm_setzero_si128()); }
inline __m128i pack4(__m128i low, __m128i high) { return _mm_packus_epi16(low, high); }
#endif

// lerp8 of `a` and `b` on every pixel, each result finished before it is stored: by `finish4(low,
// high, x)` on four pixels in 16-bit lanes (with SSE2), by `finish1(pixel, x)` on the others.
template <class Finish4, class Finish1>
inline void lerpRowThen(const Rgba8* a, const Rgba8* b, int weight, Rgba8* out, int count,
                        [[maybe_unused]] Finish4 finish4, Finish1 finish1) {
    weight = weight < 0 ? 0 : weight > 255 ? 255 : weight;
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i iw = _mm_set1_epi16(static_cast<short>(255 - weight));
#endif
    eachPixel(
        count,
        [&](int x) {
#if defined(__SSE2__)
            const __m128i pa = load4(a + x), pb = load4(b + x);
            store4(out + x, finish4(lerp2(low2(pa), low2(pb), w, iw), lerp2(high2(pa), high2(pb), w, iw), x));
#endif
        },
        [&](int x) { out[x] = finish1(lerp8(a[x], b[x], weight), x); });
}
} // namespace

void lerpRow(const Rgba8* a, const Rgba8* b, int weight, Rgba8* out, int count) {
    lerpRowThen(
        a, b, weight, out, count,
#if defined(__SSE2__)
        [](__m128i low, __m128i high, int) { return pack4(low, high); },
#else
        nullptr,
#endif
        [](Rgba8 p, int) { return p; });
}

void lerpOverRow(const Rgba8* a, const Rgba8* b, int weight, const Rgba8* above, Rgba8* out, int count) {
    lerpRowThen(
        a, b, weight, out, count,
#if defined(__SSE2__)
        [above](__m128i low, __m128i high, int x) {
            const __m128i c = load4(above + x);
            return pack4(over2(low, low2(c)), over2(high, high2(c)));
        },
#else
        nullptr,
#endif
        [above](Rgba8 p, int x) { return over8(p, above[x]); });
}

void fillRow(Rgba8* dst, Rgba8 value, int count) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i v =
        _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(value.r) | value.g << 8 | value.b << 16 |
                                        static_cast<std::uint32_t>(value.a) << 24));
    for (; x + 4 <= count; x += 4) store4(dst + x, v);
#endif
    for (; x < count; ++x) dst[x] = value;
}

void blendOverRow(Rgba8* dst, const Rgba8* src, int count) {
    int x = 0;
#if defined(__SSE2__)
    // Where all four destination pixels are opaque, blendOver8 is over8; elsewhere one by one.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi8(-1);
    for (; x + 4 <= count; x += 4) {
        const __m128i d = load4(dst + x);
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(d, ones)) & 0x8888) != 0x8888) {
            for (int i = x; i < x + 4; ++i) blendOver8(dst[i], src[i]);
            continue;
        }
        const __m128i s = load4(src + x);
        const __m128i lo = over2(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = over2(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        store4(dst + x, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < count; ++x) blendOver8(dst[x], src[x]);
}

void overRow(const Rgba8* below, const Rgba8* above, Rgba8* out, int count) {
    eachPixel(
        count,
        [&](int x) {
#if defined(__SSE2__)
            const __m128i d = load4(below + x), s = load4(above + x);
            store4(out + x, pack4(over2(low2(d), low2(s)), over2(high2(d), high2(s))));
#endif
        },
        [&](int x) { out[x] = over8(below[x], above[x]); });
}

} // namespace engine::render
