#pragma once
// Sprites by name, read once per engine from data/sprites/<name>.json and kept by the running engine:
//
//   {"width": 1.0, "height": 2.0,          size in world units (optional with an image: pixels / ppu)
//    "pixelsPerUnit": 100,                 pixels of the image per world unit (default 100)
//    "image": "boy.png",                   optional PNG in data/sprites/; without it the sprite is a
//    "color": {"r":1,"g":1,"b":1,"a":1},   solid rectangle of this colour (default white)
//    "pivot": {"x":0.5,"y":0.5}}           the point of the rectangle at the object's position (0..1)
//
// A name with no file (or one that would leave data/sprites/) gives a grey one-unit square and one
// warning, so grey-box scenes still show it; an image that cannot be had leaves the sprite solid.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine::render {

struct Sprite {
    std::string name;
    float width = 1; // world units
    float height = 1;
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f};
    Color color = Color::white();     // solid sprites
    std::shared_ptr<Texture> texture; // null: solid colour
};

class Sprites {
public:
    // The sprite of that name; null for an empty name. Never null otherwise (see above).
    static std::shared_ptr<const Sprite> named(std::string_view name);
    // Adds or replaces a sprite (tests, generated sprites).
    static void add(Sprite sprite);
    // Forgets the sprite of that name (a downloaded image no longer shown), so its texture goes with the
    // last holder; true when there was one. A later `named` reads the file again.
    static bool remove(std::string_view name);
};

} // namespace engine::render
