/*
 * Checks that text in Latin, Cyrillic and East Asian scripts ends up as visible glyphs, with the
 * default font handing characters it lacks to another face. One test draws each label on a small
 * screen and compares the glyph boxes from the draw list with the lit pixels; the other asks the
 * font directly which face serves a character and with what metrics.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class FontChain : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        render = engine().system<render::RenderSystem>();
        render->setResolution(240, 40, false);
        GameObject& canvas = GameObject::create("Canvas");
        ui::rectTransformOf(canvas);
        canvas.addComponent<ui::Canvas>();
        GameObject& g = GameObject::create("Label");
        g.transform().setParent(&canvas.transform(), false);
        ui::rectTransformOf(g).sizeDelta = {240, 40};
        label = &g.addComponent<ui::Text>();
        label->fontSize = 24;
        label->color = Color::white();
        label->alignment = ui::TextAnchor::MiddleCenter;
    }
    // Lit pixels of the drawn frame inside a glyph's box.
    int litIn(const ui::DrawGlyph& g) const {
        // The box starts inverted so that the first corner sets all four limits. It is then
        // widened to whole pixels and cut to the 240 x 40 screen: x from 10.3 to 21.6 scans
        // columns 10 to 21, and a glyph wholly off screen counts as 0.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const Vector2& c : g.corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        int lit = 0;
        for (int y = std::max(0, static_cast<int>(std::floor(y0)));
             y < std::min(40, static_cast<int>(std::ceil(y1))); ++y)
            for (int x = std::max(0, static_cast<int>(std::floor(x0)));
                 x < std::min(240, static_cast<int>(std::ceil(x1))); ++x)
                lit += render->screen().pixel(x, y).g > 60;
        return lit;
    }

    render::RenderSystem* render = nullptr;
    ui::Text* label = nullptr;
};

TEST_F(FontChain, EveryLanguageLabelAndTableScriptDrawsRealGlyphs) {
    const char* labels[] = {"English",       "Polski",       "Deutsch",   "Русский",      "Français",
                            "Español",       "Українська",   "日本語",    "简化字",       "正體字",
                            "Мальчик: ключ", "鍵が必要だ。", "钥匙 鑰匙", "Schlüssel ńąę"};
    for (const char* text : labels) {
        SCOPED_TRACE(text);
        label->text = text;
        // A headless frame leaves no pixels unless drawing is forced, and litIn needs them. The
        // draw list is taken after the step, from the same text, so its glyph boxes match the
        // picture.
        render->setAlwaysDraw(true);
        engine().step();
        render->setAlwaysDraw(false);
        ui::DrawList list;
        label->appendDraw(list);
        ASSERT_EQ(list.elements.size(), 1u);
        const ui::Font& font = ui::Font::named(label->font);
        for (const ui::DrawGlyph& g : list.elements[0].glyphs) {
            if (g.character == U' ') continue;
            EXPECT_TRUE(font.faceFor(g.character).hasGlyph(g.character))
                << "U+" << std::hex << static_cast<unsigned>(g.character) << " has no glyph: an empty box";
            EXPECT_GT(litIn(g), 0) << "U+" << std::hex << static_cast<unsigned>(g.character);
        }
    }
    EXPECT_EQ(log_->count(LogLevel::Warning), 0);
}

TEST_F(FontChain, TheFallbackLeavesTheFontsOwnGlyphsAndMetricsAlone) {
    const ui::Font& dejavu = ui::Font::defaultFont();
    // faceFor returns a reference to a font, so comparing addresses tells which face was chosen,
    // not merely whether two faces look alike.
    EXPECT_EQ(&dejavu.faceFor(U'Ж'), &dejavu);
    const ui::Font& cjk = dejavu.faceFor(U'語');
    EXPECT_NE(&cjk, &dejavu);
    EXPECT_GT(dejavu.glyph(U'語', 20).advance, 0);
    // The default font answers for a character it lacks with the other face's advance, so callers
    // need not pick the face themselves.
    EXPECT_EQ(dejavu.glyph(U'語', 20).advance, cjk.glyph(U'語', 20).advance);
    EXPECT_EQ(dejavu.kerning(U'語', U'A', 20), 0) << "no kerning across fonts";
    EXPECT_FALSE(dejavu.rasterize(U'語', 20).pixels.empty());
    EXPECT_EQ(&dejavu.faceFor(0x10FFFF), &dejavu) << "a character no font has stays with the font";
}

} // namespace
