/*
 * Follows one carry by polling the item: OnInteract starts the watch, and update ends it once the
 * item has gone from ready to not ready and back.
 */
#include "game/Scripts/Player/CollectableLayerChanger.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Player/Collectable.h"

namespace Veskal {

ENGINE_REGISTER(CollectableLayerChanger)

void CollectableLayerChanger::awake() {
    if (!col) col = getComponent<Collectable>();
    if (Collectable* c = col.get()) c->onInteract.add(this, &CollectableLayerChanger::OnInteract);
}

bool CollectableLayerChanger::OnInteract(ICharacterController*) {
    if (engine::GameObject* v = Visual.get()) v->setLayer(11);
    incontact = true;
    return true;
}

void CollectableLayerChanger::update() {
    const Collectable* c = col.get();
    if (!incontact || !c) return;
    if (!c->Ready()) {
        // Remembers that the carry began; the item may still be ready just after the question,
        // which must not count as letting go.
        wasnready = true;
    } else if (wasnready) {
        if (engine::GameObject* v = Visual.get()) v->setLayer(12);
        incontact = false;
        wasnready = false;
    }
}

} // namespace Veskal
