/*
 * Passes the object's own enabled state on to its references, components through setEnabled and
 * buttons through setInteractable; both engine callbacks run the same loops with opposite values.
 */
#include "game/Scripts/LocalScripts/Menu/BannerActivator.h"

namespace Veskal {

ENGINE_REGISTER(BannerActivator)

void BannerActivator::onEnable() { setLive(true); }

void BannerActivator::onDisable() { setLive(false); }

void BannerActivator::setLive(bool live) {
    for (const engine::Ref<engine::Component>* a : {&a1, &a2, &a3, &a4, &a5, &a6, &a7})
        if (engine::Component* c = a->get()) c->setEnabled(live);
    for (const engine::Ref<engine::ui::Button>* b : {&b1, &b2, &b3, &b4, &b5})
        if (engine::ui::Button* button = b->get()) button->setInteractable(live);
}

} // namespace Veskal
