#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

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

// Straight-alpha "over". The usual targets are opaque (cameras clearing to a solid colour) or fully
// transparent where nothing was drawn yet; both have an exact integer form.
inline void blendOver8(Rgba8& d, int r, int g, int b, int a) {
    if (a <= 0) return;
    if (a >= 255 || d.a == 0) {
        d = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
             static_cast<std::uint8_t>(a)};
        return;
    }
    const int ia = 255 - a;
    if (d.a == 255) {
        d.r = static_cast<std::uint8_t>((r * a + d.r * ia + 127) / 255);
        d.g = static_cast<std::uint8_t>((g * a + d.g * ia + 127) / 255);
        d.b = static_cast<std::uint8_t>((b * a + d.b * ia + 127) / 255);
        return;
    }
    const int da = d.a * ia;               // destination weight, scaled by 255
    const int outA = a * 255 + da;         // scaled by 255
    auto mix = [&](int sc, int dc) { return static_cast<std::uint8_t>((sc * a * 255 + dc * da + outA / 2) / outA); };
    d = {mix(r, d.r), mix(g, d.g), mix(b, d.b), static_cast<std::uint8_t>((outA + 127) / 255)};
}

inline void blendOver(Rgba8& d, Color s) {
    const Rgba8 p = toRgba8(s);
    blendOver8(d, p.r, p.g, p.b, p.a);
}

// The pixel range [lo, hi] of a row where f(x) = f0 + k (x - x0) lies in [0, 1), or lo > hi.
void span(float f0, float k, int x0, int& lo, int& hi) {
    if (std::abs(k) < 1e-12f) {
        if (f0 < 0 || f0 >= 1) lo = 1, hi = 0;
        return;
    }
    const float t0 = -f0 / k, t1 = (1 - f0) / k;
    // One pixel of slack each way; the per-pixel test settles the edges.
    lo = std::max(lo, x0 + static_cast<int>(std::floor(std::min(t0, t1))) - 1);
    hi = std::min(hi, x0 + static_cast<int>(std::ceil(std::max(t0, t1))) + 1);
}

} // namespace

void Rasterizer::blend(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= target_.width() || y >= target_.height()) return;
    blendOver(target_.pixels()[static_cast<std::size_t>(y) * target_.width() + x], c);
}

void Rasterizer::drawQuadPixels(Vector2 o, Vector2 lr, Vector2 ul, const Fragment& base,
                                const FragmentFunction* shader) {
    const Vector2 u = lr - o;
    const Vector2 v = ul - o;
    const float det = u.x * v.y - u.y * v.x;
    if (std::abs(det) < 1e-9f) return;
    const Vector2 ur = lr + v;
    const float minX = std::min({o.x, lr.x, ul.x, ur.x}), maxX = std::max({o.x, lr.x, ul.x, ur.x});
    const float minY = std::min({o.y, lr.y, ul.y, ur.y}), maxY = std::max({o.y, lr.y, ul.y, ur.y});
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(target_.width() - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(target_.height() - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;

    // (p - o) = a u + b v, solved with the inverse of [u v]; a and b step linearly along a row.
    const float ia = v.y / det, ib = -v.x / det, ic = -u.y / det, id = u.x / det;
    auto& px = target_.pixels();
    const int w = target_.width();
    Fragment f = base;
    const Texture* tex = base.main;
    const Rgba8* texels = tex && tex->width() > 0 && tex->height() > 0 ? tex->pixels().data() : nullptr;
    const int tw = texels ? tex->width() : 0, th = texels ? tex->height() : 0;
    const Rgba8 tint = toRgba8(base.tint);
    const Rgba8 solid = toRgba8(base.solid);
    const int sr = solid.r * tint.r, sg = solid.g * tint.g, sb = solid.b * tint.b, sa = solid.a * tint.a;
    for (int y = y0; y <= y1; ++y) {
        const float py = y + 0.5f - o.y;
        const float px0 = x0 + 0.5f - o.x;
        const float a0 = ia * px0 + ib * py;
        const float b0 = ic * px0 + id * py;
        int lo = x0, hi = x1;
        span(a0, ia, x0, lo, hi);
        span(b0, ic, x0, lo, hi);
        if (lo > hi) continue;
        float a = a0 + ia * static_cast<float>(lo - x0);
        float b = b0 + ic * static_cast<float>(lo - x0);
        Rgba8* row = px.data() + static_cast<std::size_t>(y) * w;
        for (int x = lo; x <= hi; ++x, a += ia, b += ic) {
            if (a < 0 || a >= 1 || b < 0 || b >= 1) continue;
            if (shader) {
                f.uv = {a, b};
                f.screen = {x + 0.5f, y + 0.5f};
                blendOver(row[x], (*shader)(f));
            } else if (texels) {
                const int tx = std::min(static_cast<int>(a * static_cast<float>(tw)), tw - 1);
                const int ty = std::min(static_cast<int>(b * static_cast<float>(th)), th - 1);
                const Rgba8 t = texels[static_cast<std::size_t>(ty) * tw + tx];
                blendOver8(row[x], (t.r * tint.r + 127) / 255, (t.g * tint.g + 127) / 255,
                           (t.b * tint.b + 127) / 255, (t.a * tint.a + 127) / 255);
            } else {
                blendOver8(row[x], (sr + 127) / 255, (sg + 127) / 255, (sb + 127) / 255, (sa + 127) / 255);
            }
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

void fullScreenPass(const Texture* source, Texture& destination, const FragmentFunction& pass) {
    const int w = destination.width(), h = destination.height();
    if (w == 0 || h == 0) return;
    auto& px = destination.pixels();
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
