/*
 * Turns a string with rich-text tags into positioned glyph quads, and those into a draw element.
 * styledChars decodes the UTF-8 and resolves the tags into one Char per shown character; shownText
 * encodes these back into a string, while layout breaks them into lines, measures the lines and
 * places the quads. Both walk the same Char sequence, so character n of the shown text is glyph n
 * of the layout. appendDraw lays out the element's rectangle and moves the quads into world space.
 * No result is cached: a call parses the text again from the current fields.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/io/NumberText.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

ENGINE_REGISTER(Text)

Vector2 TextLayout::vertex(int index) const {
    // Tested before the cast to size_t, which would turn a negative index into a huge one. Index 6
    // reads glyph 1, vertex 2: its lower right corner.
    if (index < 0 || index >= vertexCount()) return {};
    return glyphs[static_cast<std::size_t>(index / 4)].vertices[static_cast<std::size_t>(index % 4)];
}

namespace {

// One decoded code point with the style in force where it stood, so layout never has to look at
// markup.
struct Char {
    char32_t cp;
    Color color;
    float size;
    bool bold, italic;
};

// Reads the code point at i, which must be below s.size(), and advances i by at least one byte, so
// a caller's loop ends on malformed input too. The bytes E2 82 AC build up 0x2, 0x82 and then
// 0x20AC.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    if (c >= 0x80 && c < 0xC0) return 0xFFFD;
    while (extra-- > 0) {
        // The offending byte is not consumed: the next call starts on it, so a valid character
        // right after a cut-off sequence survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The inverse of decodeUtf8: the lead byte carries the top bits and each later byte six more, so
// 0x20AC becomes E2 82 AC.
void encodeUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Writes to out only on success. Names match in lower case only, while hex digits may be in either
// case.
bool parseColor(std::string_view v, Color& out) {
    static const std::pair<const char*, Color> named[] = {
        {"white", Color::white()},    {"black", Color::black()}, {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},      {"blue", {0, 0, 1}},       {"yellow", {1, 1, 0}},
        {"grey", {0.5f, 0.5f, 0.5f}}, {"orange", {1, 0.65f, 0}},
    };
    for (const auto& [name, c] : named)
        if (v == name) {
            out = c;
            return true;
        }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        unsigned value = 0;
        for (std::size_t j = 1 + k * 2; j < 3 + k * 2; ++j) {
            const char h = v[j];
            const int d = h >= '0' && h <= '9'   ? h - '0'
                          : h >= 'a' && h <= 'f' ? h - 'a' + 10
                          : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            value = value * 16 + static_cast<unsigned>(d);
        }
        // For #FF8000 the parts are 1, 128 / 255 = 0.502 and 0; the loop ends after three pairs,
        // so alpha keeps its preset 1.
        parts[k] = static_cast<float>(value) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// Splits the text into characters with their style; well-formed known tags are taken out.
std::vector<Char> styledChars(const std::string& text, bool rich, Color color, float size) {
    std::vector<Char> out;
    struct Style {
        Color color;
        float size;
        bool bold, italic;
        std::string tag;
    };
    // The bottom entry is the element's own style and is never popped, so stack.back() is valid
    // throughout.
    std::vector<Style> stack{{color, size, false, false, ""}};
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                // A copy of the current style, so a nested tag inherits whatever it does not set
                // itself.
                Style s = stack.back();
                bool taken = false;
                if (!tag.empty() && tag[0] == '/') {
                    std::string_view name = tag.substr(1);
                    // Only the innermost open tag can be closed; a closing tag out of order stays
                    // in the text as typed.
                    if (stack.size() > 1 && stack.back().tag == name) {
                        stack.pop_back();
                        taken = true;
                    }
                } else {
                    const std::size_t eq = tag.find('=');
                    std::string_view name = tag.substr(0, eq);
                    std::string_view value =
                        eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
                    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
                        value = value.substr(1, value.size() - 2);
                    if (name == "b" && eq == std::string_view::npos)
                        taken = (s.bold = true);
                    else if (name == "i" && eq == std::string_view::npos)
                        taken = (s.italic = true);
                    else if (name == "color")
                        taken = parseColor(value, s.color);
                    else if (name == "size") {
                        auto n = io::parseDouble(value);
                        if (n && *n > 0) {
                            s.size = static_cast<float>(*n);
                            taken = true;
                        }
                    }
                    if (taken) {
                        // The name is stored without its value, so a closing color tag matches
                        // whichever color opened it.
                        s.tag = std::string(name);
                        stack.push_back(s);
                    }
                }
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Plain text and tags not taken above end up here: the '<' goes out as a character and
        // scanning resumes right after it.
        const Style& s = stack.back();
        out.push_back({decodeUtf8(text, i), s.color, s.size, s.bold, s.italic});
    }
    return out;
}

} // namespace

std::string Text::shownText() const {
    std::string out;
    for (const Char& c : styledChars(text, richText, color, static_cast<float>(fontSize)))
        encodeUtf8(c.cp, out);
    return out;
}

TextLayout Text::layout() const { return layout(rectTransform().size()); }

TextLayout Text::layout(Vector2 size) const {
    const Font& f = Font::named(font);
    const std::vector<Char> chars =
        styledChars(text, richText, color, static_cast<float>(std::max(fontSize, 1)));
    TextLayout out;
    out.glyphs.resize(chars.size());

    // Pen x of every character within its line, and the first character of each line.
    std::vector<float> penX(chars.size(), 0);
    std::vector<std::size_t> lineStart{0};
    const bool wrap = horizontalOverflow == Wrap;
    float x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == U'\n') {
            penX[i] = x;
            // The line break belongs to the line it ends; one at the very end of the text opens an
            // empty last line.
            lineStart.push_back(i + 1);
            x = 0;
            continue;
        }
        const float advance = f.glyph(c.cp, c.size).advance;
        if (i > lineStart.back() && chars[i - 1].cp != U'\n') x += f.kerning(chars[i - 1].cp, c.cp, c.size);
        // Spaces may hang over the edge without wrapping, and the first character of a line stays
        // even when it is too wide, so no line is left empty by wrapping. With glyphs 10 wide, no
        // kerning and a width of 50, "aaa bbb" overflows at index 5 (50 + 10 > 50) and breaks at
        // index 4, after the space.
        if (wrap && c.cp != U' ' && x + advance > size.x && i > lineStart.back()) {
            // Break after the last space of the line, or before this character when there is none.
            std::size_t br = i;
            for (std::size_t j = i; j > lineStart.back(); --j)
                if (chars[j - 1].cp == U' ') {
                    br = j;
                    break;
                }
            lineStart.push_back(br);
            x = 0;
            // The characters between the break and i were placed on the old line, so their pens
            // are set again from 0; in the example above index 4 moves to 0 and index 5 follows at
            // 10.
            for (std::size_t j = br; j < i; ++j) {
                penX[j] = x;
                x += f.glyph(chars[j].cp, chars[j].size).advance;
            }
        }
        penX[i] = x;
        x += advance;
    }
    // An end mark, so line l spans lineStart[l] up to lineStart[l + 1]. Empty text gives {0, 0},
    // which counts as one line.
    lineStart.push_back(chars.size());
    const std::size_t lines = lineStart.size() - 1;
    out.lineCount = static_cast<int>(lines);

    std::vector<float> lineHeight(lines), lineAscent(lines), lineWidth(lines, 0);
    float blockHeight = 0;
    for (std::size_t l = 0; l < lines; ++l) {
        // Starts at the element's own size: an empty line keeps its height, and a smaller size tag
        // does not shrink the line, though a larger one makes it taller.
        float maxSize = static_cast<float>(std::max(fontSize, 1));
        for (std::size_t i = lineStart[l]; i < lineStart[l + 1]; ++i)
            maxSize = std::max(maxSize, chars[i].size);
        lineHeight[l] = f.lineHeight(maxSize) * lineSpacing;
        lineAscent[l] = f.ascent(maxSize);
        // Trailing spaces add no width, so they do not shift centered or right-aligned lines;
        // inner spaces count through the pen position of the glyph after them.
        for (std::size_t i = lineStart[l]; i < lineStart[l + 1]; ++i)
            if (chars[i].cp != U' ' && chars[i].cp != U'\n')
                lineWidth[l] = std::max(lineWidth[l], penX[i] + f.glyph(chars[i].cp, chars[i].size).advance);
        blockHeight += lineHeight[l];
    }

    // The rectangle in local space, with the pivot at the origin: pivot (0.5, 0.5) and size 200 by
    // 100 give x = -100, y = -50.
    const Rect r{-rectTransform().pivot.x * size.x, -rectTransform().pivot.y * size.y, size.x, size.y};
    const int a = static_cast<int>(alignment);
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so
    // column 1 and row 2.
    const int column = a % 3, row = a / 3;
    // The y axis points up, so top is the highest edge and lines go down from it. With y = -50,
    // height 100 and a block of 40, it is 50, 20 or -10 for upper, middle and lower.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) / 2 : r.y + blockHeight;
    for (std::size_t l = 0; l < lines; ++l) {
        const float baseline = top - lineAscent[l];
        const float left = column == 0   ? r.x
                           : column == 1 ? r.x + (r.width - lineWidth[l]) / 2
                                         : r.x + r.width - lineWidth[l];
        for (std::size_t i = lineStart[l]; i < lineStart[l + 1]; ++i) {
            const Char& c = chars[i];
            GlyphQuad& q = out.glyphs[i];
            q.character = c.cp;
            q.color = c.color;
            q.size = c.size;
            q.bold = c.bold;
            q.italic = c.italic;
            q.line = static_cast<int>(l);
            const float px = left + penX[i];
            GlyphMetrics g;
            // Whitespace keeps the default metrics, which collapse its quad to the pen position
            // while the glyph still holds its index.
            if (c.cp != U' ' && c.cp != U'\n' && c.cp != U'\t') g = f.glyph(c.cp, c.size);
            const float x0 = px + g.minX, x1 = px + g.maxX, y0 = baseline + g.minY, y1 = baseline + g.maxY;
            q.vertices = {Vector2{x0, y1}, Vector2{x1, y1}, Vector2{x1, y0}, Vector2{x0, y0}};
        }
        top -= lineHeight[l];
    }
    return out;
}

void Text::appendDraw(DrawList& list) const {
    DrawElement e;
    e.kind = DrawElement::Kind::Text;
    e.source = const_cast<Text*>(this);
    e.corners = rectTransform().worldCorners();
    e.color = drawColor();
    e.font = Font::named(font).name();
    const Transform& t = transform();
    const float scale = t.lossyScale().y;
    // The loop binds to a member of the temporary TextLayout, which keeps the whole temporary
    // alive until the loop ends.
    for (const GlyphQuad& q : layout().glyphs) {
        DrawGlyph g;
        g.character = q.character;
        for (std::size_t k = 0; k < 4; ++k) g.corners[k] = Vector2(t.transformPoint(q.vertices[k]));
        g.color = {q.color.r * tint().r, q.color.g * tint().g, q.color.b * tint().b, q.color.a * tint().a};
        // The corners get their scale from transformPoint, but the size is a plain number and
        // needs it applied here: 14 at scale 2 gives 28.
        g.pixelSize = q.size * scale;
        g.bold = q.bold;
        g.italic = q.italic;
        e.glyphs.push_back(g);
    }
    list.elements.push_back(std::move(e));
}

} // namespace engine::ui
