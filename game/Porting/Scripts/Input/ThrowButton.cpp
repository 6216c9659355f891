/*
 * Sends a one-frame throw request on a press, and decides anew each frame whether the button's
 * image is visible.
 */
#include "game/Porting/Scripts/Input/ThrowButton.h"

#include "engine/ui/Graphic.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Porting {

ENGINE_REGISTER(ThrowButton)

void ThrowButton::onPointerDown(engine::ui::PointerEvent&) {
    if (Veskal::InputManager* input = Input()) input->TapThisFrame(&Veskal::InputManager::isThrowing);
}

void ThrowButton::update() {
    engine::ui::Image* image = img.get();
    if (!image) return;
    const Veskal::PlayerController* pc = controll.get();
    // A missing player or collectable manager counts as an empty hand.
    const Veskal::CollectableManager* hand = pc ? pc->collectableManager.get() : nullptr;
    const bool holds = hand && hand->Item();
    // An empty hand hides the image just while it shows normalImg; with gameImg set it stays
    // visible.
    image->setEnabled(holds || !(image->sprite == normalImg));
}

} // namespace Porting
