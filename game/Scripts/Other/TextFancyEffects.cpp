/*
 * Reads the text's colour once at start and then writes that copy to the block on each update.
 */
#include "game/Scripts/Other/TextFancyEffects.h"

#include "engine/ui/Text.h"

namespace Veskal {

ENGINE_REGISTER(TextFancyEffects)

void TextFancyEffects::start() {
    if (const engine::ui::Text* text = getComponent<engine::ui::Text>()) color = text->color;
    block = std::make_unique<engine::render::Material>("Sprites/Default");
}

void TextFancyEffects::update() {
    if (!block) return;
    block->setColor("_Color", color);
    // Only the red channel counts: white gives 0 too, and a red of exactly 0.5 gives 1.
    block->setFloat("_Toggle", color.r > 0.5f ? 0.0f : 1.0f);
}

} // namespace Veskal
