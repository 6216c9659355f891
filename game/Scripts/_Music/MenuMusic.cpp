/*
 * Ties one audio event to the component's enabled state; each enabling sets the owner, then
 * initialises, then plays.
 */
#include "game/Scripts/_Music/MenuMusic.h"

namespace Veskal {

ENGINE_REGISTER(MenuMusic)

void MenuMusic::onEnable() {
    fm.setOwner(*this);
    fm.Init();
    fm.Play(-1);
}

void MenuMusic::onDisable() { fm.Stop(false); }

void MenuMusic::onDestroy() { fm.Stop(false); }

} // namespace Veskal
