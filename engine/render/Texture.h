#pragma once
// Pixel buffers: textures (sprite images, masks) and render textures that cameras and full-screen
// passes draw into. Pixels are 8-bit RGBA, rows bottom to top, so pixel (0, 0) is the lower left.
// A texture allocates its pixels the first time something draws into or reads it, so that headless
// runs can create screen-sized textures without paying for them; a fill likewise waits for the next
// use, so that a fill that is overwritten whole (a camera's clear under a full-screen pass) costs
// nothing. A texture also keeps the rectangle drawn into since its last fill: everything outside it is
// the fill's colour, so that a fill of the same colour again (a camera's clear) rewrites only that
// rectangle, and a pass can skip the rows and columns of a layer that hold nothing.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::render {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr bool operator==(const Rgba8&) const = default;
};

namespace detail {
inline std::uint8_t toChannel(float v) {
    return static_cast<std::uint8_t>((v <= 0 ? 0.0f : v >= 1 ? 1.0f : v) * 255.0f + 0.5f);
}
} // namespace detail

// Colour (0..1 per channel, clamped) to 8-bit and back.
inline Rgba8 toRgba8(Color c) {
    return {detail::toChannel(c.r), detail::toChannel(c.g), detail::toChannel(c.b), detail::toChannel(c.a)};
}
inline Color toColor(Rgba8 p) {
    constexpr float k = 1.0f / 255.0f;
    return {p.r * k, p.g * k, p.b * k, p.a * k};
}

// Where a uv of a destination falls on a texture laid over it: the texture turned by `degrees`
// (counter-clockwise) about `pivot`, scaled about it by `scale`, then moved by `offset`, all in the
// destination's uv; `aspect` (the destination's width over height) keeps a turn from shearing the texture
// on a non-square destination. A lamp's cone is a mask laid over the screen this way. The default is the
// identity, exactly. A zero scale gives non-finite uvs, which sample as the lower-left texel.
class UvTransform {
public:
    UvTransform() = default;
    UvTransform(Vector2 pivot, float degrees, Vector2 scale, Vector2 offset = {0, 0}, float aspect = 1);

    // The texture's uv under the destination's `uv`.
    Vector2 apply(Vector2 uv) const { return {a_ * uv.x + b_ * uv.y + tx_, c_ * uv.x + d_ * uv.y + ty_}; }

private:
    // One affine map, worked out once, so that a pass pays no trigonometry per pixel.
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, tx_ = 0, ty_ = 0;
};

// The pixels [x0, x1) × [y0, y1); empty when either range is.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    constexpr bool operator==(const PixelRect&) const = default;
};

class Texture {
public:
    Texture(int width, int height);
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }
    // Name given by the loader or the creator; for log lines.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The pixels, allocated (transparent black) on first use, with a pending fill applied; the caller
    // may write any of them, so all count as drawn.
    std::vector<Rgba8>& pixels() {
        if (!ready_) prepare(true);
        drawn_ = whole();
        return pixels_;
    }
    const std::vector<Rgba8>& pixels() const {
        if (!ready_) prepare(true);
        return pixels_;
    }
    // The pixels for a caller that writes every one of them: a pending fill is dropped, not applied.
    std::vector<Rgba8>& pixelsToOverwrite() {
        if (!ready_) prepare(false);
        drawn_ = whole();
        return pixels_;
    }
    // pixels() for a caller that writes only inside `area` (clipped to the texture), which counts as drawn.
    std::vector<Rgba8>& pixelsToDrawIn(PixelRect area);
    // The colour of every pixel outside drawnRect(), a pending fill counted as done.
    Rgba8 background() const { return fillPending_ ? fill_ : background_; }
    // The pixels that may differ from background(): those handed out for writing since the last fill
    // (or the allocation).
    PixelRect drawnRect() const { return fillPending_ ? PixelRect{} : drawn_; }
    // Whether the pixel memory exists yet.
    bool allocated() const { return !pixels_.empty() || width_ * height_ == 0; }

    // The pixel at (x, y) from the lower left; transparent black outside.
    Rgba8 pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba8 value);
    // Nearest-pixel sample at uv (0..1 from the lower left), clamped to the edges.
    Color sample(Vector2 uv) const {
        if (width_ == 0 || height_ == 0) return Color::clear();
        return toColor(pixels()[texelIndex(uv)]);
    }
    // Bilinear sample at uv between the four nearest texel centres, clamped to the edges; transparent
    // black for an empty texture. Mixed in 8 bits (bilinear8), so that a row form can give the same values.
    Color sampleBilinear(Vector2 uv) const {
        if (width_ == 0 || height_ == 0) return Color::clear();
        return toColor(bilinear8(uv));
    }
    // The texels of sampleBilinear, mixed by lerp8 (PixelRows.h) with weights in 255ths: first along x on
    // the two rows, then between them. The texture must not be empty.
    Rgba8 bilinear8(Vector2 uv) const;
    // Index into pixels() of the texel nearest to uv, clamped; the texture must not be empty.
    std::size_t texelIndex(Vector2 uv) const {
        const float fx = uv.x * static_cast<float>(width_), fy = uv.y * static_cast<float>(height_);
        const int x = fx <= 0 ? 0 : fx >= static_cast<float>(width_ - 1) ? width_ - 1 : static_cast<int>(fx);
        const int y = fy <= 0                                 ? 0
                      : fy >= static_cast<float>(height_ - 1) ? height_ - 1
                                                              : static_cast<int>(fy);
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    // Fills every pixel with one colour (at the next use of the pixels).
    void fill(Color c) { fill(toRgba8(c)); }
    void fill(Rgba8 value);

    // Reads a PNG file through decodePng (Image.h); null with one warning when it cannot be read or
    // decoded, or is larger than the image caps.
    static std::shared_ptr<Texture> loadPng(const std::string& path);
    // Writes the pixels as a PNG file (rows flipped to top-first); false when the write fails.
    bool savePng(const std::string& path) const;

protected:
    // Changes the size; the pixels are dropped and allocated again on next use.
    void reallocate(int width, int height);

private:
    // Allocates the pixels if need be and, when `applyFill`, applies a pending fill.
    void prepare(bool applyFill) const;
    PixelRect whole() const { return {0, 0, width_, height_}; }

    int width_;
    int height_;
    std::string name_;
    mutable std::vector<Rgba8> pixels_;
    Rgba8 fill_; // the colour of a pending fill
    // The colour outside drawn_, once allocated.
    mutable Rgba8 background_;
    mutable PixelRect drawn_;
    mutable bool fillPending_ = false;
    // Allocated, and no fill pending: the one test on the way to the pixels.
    mutable bool ready_ = false;
};

// A texture cameras and passes render into; `depthBits` and `randomWrite` are kept for the game's
// queries (the rasteriser orders by sorting, not by depth).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 0, bool randomWrite = false);

    // A shared render texture; the usual way to make one that several owners keep.
    static std::shared_ptr<RenderTexture> create(int width, int height, int depthBits = 0,
                                                 bool randomWrite = false);

    int depthBits() const { return depthBits_; }
    bool randomWrite() const { return randomWrite_; }
    void setRandomWrite(bool on) { randomWrite_ = on; }
    // Resizes (contents are lost).
    void resize(int width, int height) { reallocate(width, height); }

private:
    int depthBits_;
    bool randomWrite_;
};

} // namespace engine::render
