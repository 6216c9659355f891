/*
 * Fills the Text on the same object from the menu table. start and onEnable both run apply, which
 * looks up what is needed and shows the text. After that update compares the remembered language
 * with the settings and redraws only when they differ.
 */
#include "game/Scripts/UI/TextLocaliser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/Settings.h"

namespace Veskal {

ENGINE_REGISTER(TextLocaliser)

engine::Ref<Settings> TextLocaliser::sets;

namespace {
constexpr const char* kControlsSummary = "%OHPLSNO%";
constexpr const char* kControlKeys[] = {"%xLeft%", "%xRight%",   "%xUp%",       "%xDown%",  "%xSprint%",
                                        "%xJump%", "%xLantern%", "%xInteract%", "%xThrow%", "%xPause%"};
// The language is looked at on the frames whose bit 4 is set: 16 frames out of every 32.
constexpr int kCheckBit = 16;
} // namespace

void TextLocaliser::start() { apply(); }

void TextLocaliser::onEnable() { apply(); }

void TextLocaliser::apply() {
    // The reference is shared, so the search by tag is skipped once one localiser has found the
    // settings.
    if (!sets)
        if (engine::GameObject* e = engine::findWithTag("Engine")) sets = e->getComponent<Settings>();
    txt = getComponent<engine::ui::Text>();
    if (const Settings* s = sets.get()) lang = s->menu_language;
    show();
}

void TextLocaliser::update() {
    // Frames 0 to 15 are skipped and 16 to 31 are checked, so a change made on frame 32 is picked
    // up on frame 48.
    if ((engine::Time::frameCount() & kCheckBit) == 0) return;
    const Settings* s = sets.get();
    if (!s || s->menu_language == lang) return;
    lang = s->menu_language;
    show();
}

void TextLocaliser::show() {
    engine::ui::Text* field = txt.get();
    const Settings* s = sets.get();
    if (!field) return;
    if (!s) {
        field->text.clear();
        return;
    }
    if (Line != kControlsSummary) {
        field->text = s->getMenuLine(Line);
        return;
    }
    std::string rows;
    for (const char* key : kControlKeys) {
        // This compares pointers, not text. Only the first key matches, so no line break precedes
        // the first row.
        if (key != kControlKeys[0]) rows += '\n';
        rows += s->getMenuLine(key);
    }
    field->text = rows;
}

} // namespace Veskal
