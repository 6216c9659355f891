#pragma once
// A TrueType font read with stb_truetype: metrics and kerning for text layout, and glyph coverage
// bitmaps for a renderer. A character the font lacks comes from the fallback chain (DejaVu Sans, then
// the system's CJK font), so that every language's text shows glyphs; line metrics stay the font's. Fonts are
// loaded once by name and kept by the running engine; a Font& is valid until that engine goes. Fonts are read
// only from the data folder and the system's font folders
// (/usr/share/fonts, /usr/local/share/fonts), since the font parser trusts its input.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// The box and advance of one glyph at a pixel size, in pixels, y up from the baseline.
struct GlyphMetrics {
    float advance = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// An 8-bit coverage bitmap of one glyph; rows top to bottom. (offsetX, offsetY) is the top-left
// corner relative to the pen position on the baseline, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    float offsetX = 0;
    float offsetY = 0;
    std::vector<std::uint8_t> pixels;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font of that name: data/fonts/<name>.ttf, else the system's DejaVu folder; the default font
    // for an empty or unknown name. Never null.
    static const Font& named(std::string_view name);
    // DejaVu Sans, or (when the file is missing, with one warning) a font of fixed boxes.
    static const Font& defaultFont();
    // Reads a font file; null when it cannot be read or is not a font, and (with one warning) when it
    // lies outside the data folder and the system's font folders.
    static std::unique_ptr<Font> load(const std::string& path);

    const std::string& name() const { return name_; }
    // Whether glyph shapes come from a file (false for the fixed-box stand-in).
    bool hasOutlines() const { return !data_.empty(); }
    // Distance from the baseline to the top and (negative) to the bottom of the tallest glyphs.
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;
    // Baseline-to-baseline distance.
    float lineHeight(float pixelSize) const;
    GlyphMetrics glyph(char32_t codepoint, float pixelSize) const;
    // Whether this font itself has a glyph for the character (the fallback chain left out).
    bool hasGlyph(char32_t codepoint) const;
    // The font that draws the character: this one, else the first of the chain that has it, else this.
    const Font& faceFor(char32_t codepoint) const;
    // Extra advance between two neighbouring characters (usually negative or zero).
    float kerning(char32_t left, char32_t right, float pixelSize) const;
    // The coverage bitmap of a glyph; empty for blanks and for the fixed-box stand-in.
    GlyphBitmap rasterize(char32_t codepoint, float pixelSize) const;

private:
    Font();
    float scale(float pixelSize) const;
    // This font's own glyph box and bitmap (no fallback).
    GlyphMetrics ownGlyph(char32_t codepoint, float pixelSize) const;

    std::string name_;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    // The fallback fonts, looked up on the first character this font lacks; kept by the same engine.
    mutable std::vector<const Font*> fallbacks_;
    mutable bool fallbacksFound_ = false;
};

} // namespace engine::ui
