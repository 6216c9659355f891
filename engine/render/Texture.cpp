#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Image.h"
#include "engine/render/PixelRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render {

Texture::Texture(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

namespace {
// Sets `n` pixels from `px` to one value.
void fillPixels(Rgba8* px, std::size_t n, Rgba8 p) {
    if (n == 0) return;
    if (p.r == p.g && p.g == p.b && p.b == p.a) {
        std::memset(static_cast<void*>(px), p.r, n * sizeof(Rgba8));
        return;
    }
    // One small block written pixel by pixel, then copied over the rest while it sits in the cache.
    const std::size_t block = std::min<std::size_t>(n, 1024);
    std::fill_n(px, block, p);
    for (std::size_t at = block; at < n; at += block)
        std::memcpy(static_cast<void*>(px + at), px, std::min(block, n - at) * sizeof(Rgba8));
}

PixelRect unite(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
} // namespace

void Texture::prepare(bool applyFill) const {
    const std::size_t n = static_cast<std::size_t>(width_) * height_;
    const bool filling = applyFill && fillPending_;
    if (pixels_.size() != n) {
        pixels_.assign(n, filling ? fill_ : Rgba8{});
        background_ = filling ? fill_ : Rgba8{};
        drawn_ = {};
    } else if (filling) {
        // Outside the drawn rectangle the pixels hold the background already.
        const PixelRect r = fill_ == background_ ? drawn_ : whole();
        const auto w = static_cast<std::size_t>(width_);
        if (r.x0 == 0 && r.x1 == width_)
            fillPixels(pixels_.data() + r.y0 * w, (r.y1 - r.y0) * w, fill_);
        else
            for (int y = r.y0; y < r.y1; ++y)
                fillPixels(pixels_.data() + y * w + r.x0, static_cast<std::size_t>(r.x1 - r.x0), fill_);
        background_ = fill_;
        drawn_ = {};
    }
    fillPending_ = false;
    ready_ = true;
}

std::vector<Rgba8>& Texture::pixelsToDrawIn(PixelRect area) {
    if (!ready_) prepare(true);
    const PixelRect clipped{std::max(area.x0, 0), std::max(area.y0, 0), std::min(area.x1, width_),
                            std::min(area.y1, height_)};
    drawn_ = unite(drawn_, clipped);
    return pixels_;
}

UvTransform::UvTransform(Vector2 pivot, float degrees, Vector2 scale, Vector2 offset, float aspect) {
    // The inverse of the placement: undo the move, stretch x by the aspect into a square space, turn
    // back, undo the scale, and leave the square space again.
    const float r = degrees * (3.14159265358979f / 180.0f);
    const float cs = std::cos(r), sn = std::sin(r);
    a_ = cs / scale.x;
    b_ = sn / (scale.x * aspect);
    c_ = -sn * aspect / scale.y;
    d_ = cs / scale.y;
    const Vector2 at{pivot.x + offset.x, pivot.y + offset.y};
    tx_ = pivot.x - (a_ * at.x + b_ * at.y);
    ty_ = pivot.y - (c_ * at.x + d_ * at.y);
}

namespace {
// The texel column (or row) left of the sample point and the weight of the one after it; `f` is the
// point in texel units with texel centres on whole numbers. A NaN clamps to the first texel.
struct Tap {
    int at;
    int next;
    int weight;
};
Tap tap(float f, int size) {
    if (!(f > 0)) return {0, 0, 0};
    if (f >= static_cast<float>(size - 1)) return {size - 1, size - 1, 0};
    const int at = static_cast<int>(f);
    return {at, at + 1, weight255(f - static_cast<float>(at))};
}
} // namespace

Rgba8 Texture::bilinear8(Vector2 uv) const {
    const Tap x = tap(uv.x * static_cast<float>(width_) - 0.5f, width_);
    const Tap y = tap(uv.y * static_cast<float>(height_) - 0.5f, height_);
    const Rgba8* low = pixels().data() + static_cast<std::size_t>(y.at) * width_;
    const Rgba8* high = pixels().data() + static_cast<std::size_t>(y.next) * width_;
    return lerp8(lerp8(low[x.at], low[x.next], x.weight), lerp8(high[x.at], high[x.next], x.weight),
                 y.weight);
}

Rgba8 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels()[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::setPixel(int x, int y, Rgba8 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixelsToDrawIn({x, y, x + 1, y + 1})[static_cast<std::size_t>(y) * width_ + x] = value;
}

void Texture::fill(Rgba8 value) {
    fill_ = value;
    fillPending_ = true;
    ready_ = false;
}

void Texture::reallocate(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.clear();
    pixels_.shrink_to_fit();
    background_ = {};
    drawn_ = {};
    fillPending_ = false;
    ready_ = false;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    const auto bytes = io::readBytes(path);
    if (!bytes) {
        Log::warning("[Image] " + path + ": missing or unreadable");
        return nullptr;
    }
    return decodePng(*bytes, path);
}

bool Texture::savePng(const std::string& path) const { return writePngFile(*this, path); }

RenderTexture::RenderTexture(int width, int height, int depthBits, bool randomWrite)
    : Texture(width, height), depthBits_(depthBits), randomWrite_(randomWrite) {}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, int depthBits, bool randomWrite) {
    return std::make_shared<RenderTexture>(width, height, depthBits, randomWrite);
}

} // namespace engine::render
