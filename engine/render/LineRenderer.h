#pragma once
// A polyline through its points, in world space or in its object's space, of one width and colour.

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine::render {

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer, Renderer)
    ENGINE_FIELDS(positions, width, color, useWorldSpace, loop)

    std::vector<Vector3> positions;
    float width = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Changes the number of points (new ones at the origin).
    void setPositionCount(int count);
    // Sets one point; out-of-range indices are ignored.
    void setPosition(int index, Vector3 p);
    // The point in world space.
    Vector3 worldPosition(int index) const;

    Bounds bounds() const override;
    void draw(Rasterizer& target) const override;
};

} // namespace engine::render
