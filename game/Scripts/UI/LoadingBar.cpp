/*
 * Copies the game controller's load progress into the slider every frame; the controller is looked
 * up once at start, and without it the bar is left alone.
 */
#include "game/Scripts/UI/LoadingBar.h"

#include "engine/core/Objects.h"
#include "engine/ui/Slider.h"
#include "game/Scripts/Managers/GameController.h"

namespace Veskal {

ENGINE_REGISTER(LoadingBar)

void LoadingBar::start() {
    engine::GameObject* e = engine::findWithTag("Engine");
    gameControl = e ? e->getComponent<GameController>() : nullptr;
}

void LoadingBar::update() {
    engine::ui::Slider* s = slider.get();
    GameController* gc = gameControl.get();
    if (s && gc) s->setValue(gc->LoadProgress());
}

} // namespace Veskal
