/*
 * Keeps a flat list of placed tiles and turns each into a quad in the tilemap's local space,
 * starting at (x, y) * cellSize and one cellSize large. setTile() edits the list that getTile(),
 * bounds() and draw() walk from the front, so a lookup takes longer the more tiles there are.
 */
#include "engine/render/Tilemap.h"

#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace engine::render {

ENGINE_REGISTER(Tilemap)

void Tilemap::setTile(int x, int y, const std::string& sprite) {
    // Erasing first keeps a cell from holding two entries; a replaced tile moves to the end of the
    // list and is drawn last.
    std::erase_if(cells, [&](const TileCell& c) { return c.x == x && c.y == y; });
    if (sprite.empty()) return;
    TileCell c;
    c.x = x;
    c.y = y;
    c.sprite.name = sprite;
    cells.push_back(c);
}

std::optional<std::string> Tilemap::getTile(int x, int y) const {
    for (const auto& c : cells)
        if (c.x == x && c.y == y) return c.sprite.name;
    return std::nullopt;
}

void Tilemap::worldToCell(Vector3 world, int& x, int& y) const {
    const Vector3 local = transform().inverseTransformPoint(world);
    x = static_cast<int>(std::floor(local.x / cellSize.x));
    // A bare cast rounds towards zero: with cellSize 1, local y -0.5 belongs to cell -1, not 0.
    y = static_cast<int>(std::floor(local.y / cellSize.y));
}

Bounds Tilemap::bounds() const {
    Bounds b;
    for (const auto& c : cells) {
        const Vector2 min{c.x * cellSize.x, c.y * cellSize.y};
        b.encapsulate(rectBounds(transform(), min, min + cellSize));
    }
    return b;
}

void Tilemap::draw(Rasterizer& target) const {
    for (const auto& c : cells) {
        const auto s = Sprites::named(c.sprite.name);
        // A tile without a sprite is not drawn, but bounds() still counts its cell.
        if (!s) continue;
        const Vector2 min{c.x * cellSize.x, c.y * cellSize.y};
        Vector2 ll, lr, ul;
        worldRect(transform(), min, min + cellSize, ll, lr, ul);
        Fragment f;
        f.tint = c.color;
        f.main = s->texture.get();
        f.solid = s->color;
        target.drawQuad(ll, lr, ul, f);
    }
}

} // namespace engine::render
