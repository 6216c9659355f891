/*
 * Counts a keyed item only while it lies ready in the zone. Entering merely records a candidate,
 * and update promotes it on the first frame it is ready. When the counted item stops being ready,
 * update drops it, and only a new enter event can bring it back.
 */
#include "game/Scripts/Player/CollectableTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Player/Collectable.h"

namespace Veskal {

ENGINE_REGISTER(CollectableTracker)

namespace {

// The collider's object or its parent is the item's object.
bool belongsTo(const engine::physics::Collider2D& other, const Collectable& c) {
    const engine::GameObject* target = &c.gameObject();
    if (&other.gameObject() == target) return true;
    const engine::Transform* parent = other.transform().parent();
    return parent && &parent->gameObject() == target;
}

} // namespace

Collectable* CollectableTracker::Item() const { return item.get(); }

void CollectableTracker::onTriggerEnter(engine::physics::Collider2D& other) {
    if (tempItem || item) return;
    Collectable* c = other.gameObject().getComponentInParent<Collectable>();
    // A wrong key leaves tempItem null, so the zone stays open for the next arrival.
    tmp = c && c->Key() == key;
    tempItem = tmp ? c : nullptr;
}

void CollectableTracker::update() {
    if (Collectable* c = item.get()) {
        if (c->Ready()) return;
        inside = false;
        item.reset();
    } else if (inside) {
        inside = false; // the item was destroyed
    } else if (Collectable* t = tempItem.get(); tmp && t && t->Ready()) {
        item = t;
        inside = true;
        tempItem.reset();
        tmp = false;
    }
}

void CollectableTracker::onTriggerExit(engine::physics::Collider2D& other) {
    const Collectable* pending = tempItem.get();
    const Collectable* counted = item.get();
    // The pending item decides alone, and the counted one is compared only when nothing is
    // pending, so an unrelated collider leaving changes nothing.
    if (pending ? belongsTo(other, *pending) : counted && belongsTo(other, *counted)) {
        item.reset();
        tempItem.reset();
        tmp = false;
        inside = false;
    }
}

} // namespace Veskal
