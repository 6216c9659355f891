#pragma once
// A grid of cells, each showing a sprite stretched over the cell, in its object's space; cell (0, 0)
// has its lower-left corner at the object's origin.

#include "engine/core/FieldTypes.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::render {

struct TileCell {
    ENGINE_RECORD(TileCell)
    int x = 0;
    int y = 0;
    AssetName sprite;
    Color color = Color::white();
    ENGINE_FIELDS(x, y, sprite, color)
};

class Tilemap : public Renderer {
    ENGINE_COMPONENT(Tilemap, Renderer)
    ENGINE_FIELDS(cellSize, cells)

    Vector2 cellSize{1, 1};
    std::vector<TileCell> cells;

    // Puts a sprite into a cell (replacing what was there); an empty name clears the cell.
    void setTile(int x, int y, const std::string& sprite);
    // The sprite name of a cell, or nullopt when empty.
    std::optional<std::string> getTile(int x, int y) const;
    // The cell that holds a world point.
    void worldToCell(Vector3 world, int& x, int& y) const;

    Bounds bounds() const override;
    void draw(Rasterizer& target) const override;
};

} // namespace engine::render
