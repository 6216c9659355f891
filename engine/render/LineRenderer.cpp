/*
 * Draws a polyline as one segment per pair of neighbouring points. Drawing and bounds both go
 * through worldPosition, so they agree on which space the points are in.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"

#include <algorithm>

namespace engine::render {

ENGINE_REGISTER(LineRenderer)

void LineRenderer::setPositionCount(int count) {
    // A negative count empties the line.
    positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::setPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<std::size_t>(index)] = p;
}

// The index is not checked here, so callers must keep it within 0 to positionCount() - 1.
Vector3 LineRenderer::worldPosition(int index) const {
    const Vector3 p = positions[static_cast<std::size_t>(index)];
    return useWorldSpace ? p : transform().transformPoint(p);
}

Bounds LineRenderer::bounds() const {
    Bounds b;
    // Added after the points are in the world, so the object's scale does not widen it: width 0.1
    // pads 0.05 on each side.
    const Vector3 pad{width * 0.5f, width * 0.5f, 0};
    for (int i = 0; i < positionCount(); ++i) {
        const Vector3 p = worldPosition(i);
        b.encapsulate(Bounds::fromMinMax(p - pad, p + pad));
    }
    return b;
}

void LineRenderer::draw(Rasterizer& target) const {
    const int n = positionCount();
    const Color c(color.r, color.g, color.b, math::clamp01(color.a));
    for (int i = 0; i + 1 < n; ++i) target.drawLine(worldPosition(i), worldPosition(i + 1), width, c);
    // With two points the closing segment would only draw the first one again.
    if (loop && n > 2) target.drawLine(worldPosition(n - 1), worldPosition(0), width, c);
}

} // namespace engine::render
