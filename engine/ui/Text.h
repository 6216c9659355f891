#pragma once
// A text element: content, font, size, colour, alignment, rich-text tags (<b>, <i>, <size=n>,
// <color=#rrggbb[aa]> or a colour name) and its layout with one quad per character.
//
// Layout: every character of the shown text (tags removed) gets one quad of four vertices, spaces and
// line breaks included (an empty quad at the pen position), so character i owns vertices 4i to 4i+3,
// in the order upper left, upper right, lower right, lower left, in the element's local space.
// Lines break at "\n" and, with horizontal wrapping, at the last space that fits (or before a
// character when a word alone is too wide). Lines past the bottom of the rectangle are kept.

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <string>
#include <vector>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GlyphQuad {
    char32_t character = 0;
    std::array<Vector2, 4> vertices; // upper left, upper right, lower right, lower left
    Color color;
    float size = 0;
    bool bold = false;
    bool italic = false;
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;

    int vertexCount() const { return static_cast<int>(glyphs.size()) * 4; }
    // Vertex i (4 per glyph, see above); the origin for an index out of range.
    Vector2 vertex(int index) const;
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text, Graphic)
    ENGINE_FIELDS(text, font, fontSize, alignment, richText, lineSpacing, horizontalOverflow)

    enum Overflow { Wrap = 0, OverflowHorizontally = 1 };

    std::string text;
    std::string font; // empty: the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1;
    int horizontalOverflow = Wrap;

    // The layout inside a rectangle of this size (the element's own pivot applies).
    TextLayout layout(Vector2 size) const;
    // The layout inside the element's rectangle.
    TextLayout layout() const;
    // The text with rich-text tags removed (as shown).
    std::string shownText() const;

    void appendDraw(DrawList& list) const override;
};

} // namespace engine::ui
