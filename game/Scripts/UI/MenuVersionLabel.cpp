/*
 * Fills the label once at start; if the resource is missing, nothing follows the "Version: "
 * prefix.
 */
#include "game/Scripts/UI/MenuVersionLabel.h"

#include "engine/data/Resources.h"
#include "engine/ui/Text.h"

namespace Veskal {

ENGINE_REGISTER(MenuVersionLabel)

void MenuVersionLabel::start() {
    if (engine::ui::Text* field = getComponent<engine::ui::Text>())
        field->text = "Version: " + engine::data::Resources::text("Version").value_or("");
}

} // namespace Veskal
