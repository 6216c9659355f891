#pragma once
// A localised text: shows the menu-table line of its key in the menu language, and follows a change
// of the menu language within 32 frames. "%OHPLSNO%" shows the ten virtual keys' captions, one a row.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace engine::ui {
class Text;
}

namespace Veskal {

class Settings;
enum class SubLang;

class TextLocaliser : public engine::Component {
    ENGINE_COMPONENT(TextLocaliser, engine::Component)

    std::string Line;
    engine::Ref<engine::ui::Text> txt;
    // The settings of the object tagged "Engine", one for all localisers.
    static engine::Ref<Settings> sets;
    SubLang lang{};
    ENGINE_FIELDS(Line)

    void start() override;
    void onEnable() override;
    void update() override;

private:
    // Finds the settings and the text field, takes the menu language and shows the text.
    void apply();
    void show();
};

} // namespace Veskal
