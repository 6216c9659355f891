/*
 * A click calls LoadGData on the scene's Settings before it reads level; at 0 it acts as the
 * menu's new-game button, otherwise, or with no Settings found, nothing happens.
 */
#include "game/Scripts/LocalScripts/Menu/RocketBtn.h"

#include "engine/core/Objects.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"
#include "game/Scripts/Managers/Settings.h"

namespace Veskal {

ENGINE_REGISTER(RocketBtn)
ENGINE_METHODS(RocketBtn, Click)

void RocketBtn::Click() {
    Settings* sets = engine::findObjectOfType<Settings>();
    if (!sets) return;
    sets->LoadGData();
    if (sets->level != 0) return;
    if (MenuManager* mm = engine::findObjectOfType<MenuManager>()) mm->NewGameButtonPressed();
}

} // namespace Veskal
