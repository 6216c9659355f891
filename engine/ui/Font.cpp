/*
 * Loads TrueType fonts and answers layout and drawing questions about them: line metrics, glyph
 * boxes, kerning and bitmaps. Font::named caches fonts in the engine's FontLibrary and falls back
 * to the default font, or to a font of fixed boxes when that cannot be read either. Glyph calls
 * first go through faceFor, which picks this font or a fallback that has the character. Empty
 * data_ marks the box font, and methods test it before calling stb_truetype. The define below puts
 * that library's function bodies here, so no other source file of the program may repeat it.
 */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/ui/Font.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace engine::ui {

// Defined here so that the stb type stays local to this source file. stbtt_fontinfo points into
// the font bytes rather than copying them, so data_ must stay unchanged for as long as it is used.
struct Font::Info {
    stbtt_fontinfo stb{};
};

namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kDefaultFontName = "DejaVuSans";
// Where a font lacks a character: DejaVu Sans (Latin, Greek, Cyrillic), then Debian's CJK font
// (fonts-droid-fallback: Japanese and both Chinese scripts).
constexpr const char* kFallbackFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                          "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};

// The fonts one engine has loaded, by name, and the font standing in for each name that has none
// (warned about once); both only grow while the engine runs.
class FontLibrary : public System {
public:
    explicit FontLibrary(Engine&) {}

    // The fonts are held by pointer so their addresses stay fixed: named() hands out references,
    // and standIns stores plain pointers to a font owned here.
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    std::map<std::string, const Font*, std::less<>> standIns;
    // The fallback chain by file; null for a file that cannot be read (warned about once).
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fallbacks;
};

ENGINE_MODULE(FontLibrary, 1)

// The font parser trusts its input and reads past the end of a malformed file, so fonts come only
// from folders the game and the system install: the data folder and the system's font folders.
bool inTrustedFolder(const std::string& path) {
    std::error_code error;
    // Resolves links and ".." first, so the comparison uses the place the path really leads to.
    const fs::path file = fs::weakly_canonical(path, error);
    if (error) return false;
    for (const std::string& folder :
         {io::dataPath(), std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts")}) {
        const fs::path root = fs::weakly_canonical(folder, error);
        // An empty root would be a prefix of every path, so it is skipped.
        if (error || root.empty()) continue;
        // Compares whole path components, so /usr/share/fonts2/a.ttf does not match
        // /usr/share/fonts. The file must also lie below the root, not be the root itself.
        const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
        if (r == root.end() && f != file.end()) return true;
    }
    return false;
}

} // namespace

// Constructor and destructor are defined here because unique_ptr needs the complete Info type.
Font::Font() : info_(std::make_unique<Info>()) {}
Font::~Font() = default;

// Gives null for a refused path, an unreadable or empty file, or data that stb_truetype does not
// accept. The vertical metrics are kept in font units and scaled on request.
std::unique_ptr<Font> Font::load(const std::string& path) {
    if (!inTrustedFolder(path)) {
        Log::warning("[Font] refused " + path +
                     ": fonts are read only from the data folder and the system's font folders");
        return nullptr;
    }
    auto bytes = io::readBytes(path);
    if (!bytes || bytes->empty()) return nullptr;
    std::unique_ptr<Font> f(new Font());
    f->data_.assign(bytes->begin(), bytes->end());
    // Index 0 takes the first font of a collection; a negative offset means there is none.
    const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info_->stb, f->data_.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&f->info_->stb, &f->ascent_, &f->descent_, &f->lineGap_);
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // Takes the file name without its last extension: "fonts/Title.ttf" gives "Title". A dot
    // inside a folder name is ignored. Without a slash, npos + 1 wraps to 0, so the length still
    // comes out as dot.
    f->name_ = path.substr(slash == std::string::npos ? 0 : slash + 1,
                           dot == std::string::npos || dot < slash + 1 ? std::string::npos : dot - slash - 1);
    return f;
}

const Font& Font::defaultFont() { return named(kDefaultFontName); }

const Font& Font::named(std::string_view name) {
    FontLibrary& library = Engine::currentSystem<FontLibrary>();
    const std::string key = name.empty() ? kDefaultFontName : std::string(name);
    if (auto it = library.fonts.find(key); it != library.fonts.end()) return *it->second;
    if (auto it = library.standIns.find(key); it != library.standIns.end()) return *it->second;
    std::unique_ptr<Font> f;
    if (const auto path = io::assetPath("Font", "fonts", key, ".ttf")) {
        f = load(*path);
        if (!f) f = load(kSystemFontDir + key + ".ttf");
        if (!f && key != kDefaultFontName)
            Log::warning("[Font] no font named '" + key + "'; using " + kDefaultFontName);
    }
    if (!f && key != kDefaultFontName) {
        const Font& standIn = defaultFont();
        library.standIns.emplace(key, &standIn);
        return standIn;
    }
    if (!f) {
        Log::warning("[Font] " + std::string(kSystemFontDir) + kDefaultFontName +
                     ".ttf cannot be read; text is laid out with fixed boxes");
        // Only the default name gets here. The box font keeps data_ empty and uses 1000 units per
        // em: at 20 pixels the ascent is 16 and the descent -4.
        f.reset(new Font());
        f->name_ = key;
        f->ascent_ = 800;
        f->descent_ = -200;
        f->lineGap_ = 0;
    }
    return *library.fonts.emplace(key, std::move(f)).first->second;
}

// pixelSize is the size of the em square, not the height from descent to ascent.
float Font::scale(float pixelSize) const {
    if (data_.empty()) return pixelSize / 1000.0f;
    return stbtt_ScaleForMappingEmToPixels(&info_->stb, pixelSize);
}

float Font::ascent(float pixelSize) const { return static_cast<float>(ascent_) * scale(pixelSize); }
float Font::descent(float pixelSize) const { return static_cast<float>(descent_) * scale(pixelSize); }
float Font::lineHeight(float pixelSize) const {
    // descent_ is normally negative, so subtracting it adds to the height: (800 + 200 + 0) * 0.02
    // = 20 for the box font at 20 pixels.
    return static_cast<float>(ascent_ - descent_ + lineGap_) * scale(pixelSize);
}

bool Font::hasGlyph(char32_t cp) const {
    // Glyph index 0 is the font's missing-character glyph, so it counts as not found.
    return !data_.empty() && stbtt_FindGlyphIndex(&info_->stb, static_cast<int>(cp)) != 0;
}

// Returns this font when it has the character or when no fallback does; the missing-character
// glyph is then used. Control characters below 0x20 never start a search.
const Font& Font::faceFor(char32_t cp) const {
    if (data_.empty() || hasGlyph(cp) || cp < 0x20) return *this;
    if (!fallbacksFound_) {
        // The chain is built once per font, on the first character it lacks, while the loaded
        // files are shared through the library.
        fallbacksFound_ = true;
        FontLibrary& library = Engine::currentSystem<FontLibrary>();
        for (const char* file : kFallbackFiles) {
            auto it = library.fallbacks.find(file);
            if (it == library.fallbacks.end()) {
                std::unique_ptr<Font> f = load(file);
                if (!f) Log::warning(std::string("[Font] the fallback font ") + file + " cannot be read");
                it = library.fallbacks.emplace(file, std::move(f)).first;
            }
            // A fallback with this font's own name is left out, as it is taken to lack the same
            // characters.
            if (it->second && it->second->name_ != name_) fallbacks_.push_back(it->second.get());
        }
    }
    for (const Font* f : fallbacks_)
        if (f->hasGlyph(cp)) return *f;
    return *this;
}

// Uses ownGlyph on the chosen face, so the search is not repeated there.
GlyphMetrics Font::glyph(char32_t cp, float pixelSize) const { return faceFor(cp).ownGlyph(cp, pixelSize); }

GlyphMetrics Font::ownGlyph(char32_t cp, float pixelSize) const {
    GlyphMetrics g;
    const float s = scale(pixelSize);
    if (data_.empty()) {
        g.advance = 600 * s;
        // Whitespace advances but gets no box. At 20 pixels other characters advance 12, with a
        // box from 1 to 11 across and 14 high.
        if (cp != U' ' && cp != U'\n' && cp != U'\t') {
            g.minX = 50 * s;
            g.maxX = 550 * s;
            g.maxY = 700 * s;
        }
        return g;
    }
    const int index = stbtt_FindGlyphIndex(&info_->stb, static_cast<int>(cp));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->stb, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Fails for a glyph without an outline, such as a space, which then keeps the default box but
    // still has its advance.
    if (stbtt_GetGlyphBox(&info_->stb, index, &x0, &y0, &x1, &y1)) {
        g.minX = static_cast<float>(x0) * s;
        g.minY = static_cast<float>(y0) * s;
        g.maxX = static_cast<float>(x1) * s;
        g.maxY = static_cast<float>(y1) * s;
    }
    return g;
}

float Font::kerning(char32_t left, char32_t right, float pixelSize) const {
    if (data_.empty()) return 0;
    // Kerning pairs exist only within one font.
    const Font& face = faceFor(left);
    if (&face != &faceFor(right)) return 0;
    // The other face has both characters, so faceFor returns that face itself there and the call
    // goes no deeper.
    if (&face != this) return face.kerning(left, right, pixelSize);
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->stb, static_cast<int>(left), static_cast<int>(right))) *
           scale(pixelSize);
}

GlyphBitmap Font::rasterize(char32_t cp, float pixelSize) const {
    GlyphBitmap b;
    // The box font has no pixels to offer; its text only takes up space.
    if (data_.empty()) return b;
    if (const Font& face = faceFor(cp); &face != this) return face.rasterize(cp, pixelSize);
    const float s = scale(pixelSize);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* pixels =
        stbtt_GetCodepointBitmap(&info_->stb, s, s, static_cast<int>(cp), &w, &h, &xoff, &yoff);
    if (!pixels) return b;
    b.width = w;
    b.height = h;
    b.offsetX = static_cast<float>(xoff);
    // stb_truetype measures the bitmap's top from the baseline with y down; negating makes up
    // positive, so -14 becomes 14.
    b.offsetY = static_cast<float>(-yoff);
    // Copies one coverage byte per pixel, row by row without padding, before the library's buffer
    // is freed.
    b.pixels.assign(pixels, pixels + static_cast<std::ptrdiff_t>(w) * h);
    stbtt_FreeBitmap(pixels, nullptr);
    return b;
}

} // namespace engine::ui
