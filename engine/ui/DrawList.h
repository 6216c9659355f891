#pragma once
// What a canvas asks the renderer to draw, back to front: images and texts with their screen
// rectangles (pixels, origin bottom left), colours, sprite names and, for texts, one quad per glyph.
// What a scroll view hides is left out, and an element it cuts carries the rectangle to draw within.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <string>
#include <vector>

namespace engine::ui {

class Canvas;

struct DrawGlyph {
    char32_t character = 0;
    std::array<Vector2, 4> corners; // upper left, upper right, lower right, lower left
    Color color;
    float pixelSize = 0; // on screen
    bool bold = false;
    bool italic = false;
};

struct DrawElement {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Ref<Component> source;
    std::array<Vector2, 4> corners; // lower left, upper left, upper right, lower right
    Color color;                    // the element's colour times its state tint
    std::string sprite;             // images; empty for a plain rectangle
    std::string font;               // texts
    std::vector<DrawGlyph> glyphs;  // texts
    // Set for an element a scroll view cuts: only pixels inside [clipMin, clipMax] (screen) are drawn.
    bool clipped = false;
    Vector2 clipMin, clipMax;
};

struct DrawList {
    Ref<Canvas> canvas;
    std::string sortingLayerName;
    int sortingOrder = 0;
    std::vector<DrawElement> elements;
};

} // namespace engine::ui
