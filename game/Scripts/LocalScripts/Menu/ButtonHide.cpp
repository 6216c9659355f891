/*
 * Compares the level in Settings with the button's own: with `level` 3, a reached 2 hides it and 3
 * keeps it.
 */
#include "game/Scripts/LocalScripts/Menu/ButtonHide.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/Settings.h"

namespace Veskal {

ENGINE_REGISTER(ButtonHide)

void ButtonHide::onEnable() {
    const Settings* sets = engine::findObjectOfType<Settings>();
    if (sets && sets->level < level) gameObject().setActive(false);
}

} // namespace Veskal
