#pragma once
// The software rasteriser: draws quads (sprites, glyphs, solid rectangles) and thick lines into a
// texture, blending by alpha. A view maps world units to the target's pixels; pixel space has its
// origin at the lower left.

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <array>

namespace engine::render {

// The world rectangle a camera shows.
struct View {
    Vector2 center;
    float halfWidth = 1;
    float halfHeight = 1;

    // Whether the rectangle overlaps the box [min, max] (edges touching count).
    bool overlaps(Vector2 min, Vector2 max) const;
};

class Rasterizer {
public:
    // Draws into `target`, showing the world rectangle `view`.
    Rasterizer(Texture& target, View view);

    Texture& target() const { return target_; }
    // World point to pixel coordinates of the target.
    Vector2 toPixel(Vector2 world) const;

    // Replaces every pixel.
    void clear(Color c);
    // A parallelogram given by its lower-left, lower-right and upper-left corners in pixels; uv runs
    // 0..1 from the lower left. `shader` null draws base.main (or base.solid) times base.tint.
    void drawQuadPixels(Vector2 lowerLeft, Vector2 lowerRight, Vector2 upperLeft, const Fragment& base,
                        const FragmentFunction* shader = nullptr);
    // The same with corners in world units.
    void drawQuad(Vector2 lowerLeft, Vector2 lowerRight, Vector2 upperLeft, const Fragment& base,
                  const FragmentFunction* shader = nullptr);
    // A line of `width` world units between two world points.
    void drawLine(Vector2 a, Vector2 b, float width, Color color);
    // Blends one colour over a pixel.
    void blend(int x, int y, Color c);

private:
    Texture& target_;
    View view_;
    float scaleX_;
    float scaleY_;
};

// Writes `source` into every pixel of `destination` through a prepared pass, uv over the destination.
void fullScreenPass(const Texture* source, Texture& destination, const FragmentFunction& pass);
// The same through the row form of a pass: `pass` is called once per destination row, bottom first.
void fullScreenRowPass(const Texture* source, Texture& destination, const RowFunction& pass);

} // namespace engine::render
