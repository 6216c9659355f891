/*
 * Keeps at most one item in the boy's hand. Picking up makes the item kinematic and hangs it under
 * the ThrowManager, lateUpdate then copies the hand's angle and scale to it each frame, and
 * DropItem or DeleteItem ends the carry. Item's setter changes the reference alone and leaves
 * body, parent and ready state to the caller.
 */
#include "game/Scripts/Player/CollectableManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Type.h"
#include "engine/physics/Body2D.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/PlayerCoords.h"
#include "game/Scripts/Player/ScaleZoneManager.h"
#include "game/Scripts/Player/ThrowManager.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(CollectableManager, 10002)

namespace {

void makeStill(engine::GameObject& g, bool kinematic) {
    if (auto* body = g.getComponent<engine::physics::Body2D>()) {
        body->setKinematic(kinematic);
        if (kinematic) body->setVelocity({0, 0});
    }
}

// The flicker effect lives with the compositor's sprite effects; it is reached by its registered name
// so that the hand does not depend on it.
void stopFlickers(engine::GameObject& item) {
    item.forEachInSubtree([](engine::GameObject& g) {
        for (const auto& c : g.components()) {
            if (c->typeInfo().name != "Flicker") continue;
            const engine::MethodInfo* m = c->typeInfo().findMethod("StopFlicker");
            ENGINE_ASSERT(m && m->invoke); // Flicker registers StopFlicker with ENGINE_METHODS
            if (m && m->invoke) m->invoke(*c, engine::MethodArg{});
        }
    });
}

} // namespace

void CollectableManager::awake() {
    if (!throwManager) throwManager = getComponentInChildren<ThrowManager>(true);
}

void CollectableManager::start() {
    if (PlayerCoords* coords = playerCoords.get()) hand = coords->hand;
}

engine::GameObject* CollectableManager::Item() const { return item.get(); }

void CollectableManager::Item(engine::GameObject* object) { item = object; }

Collectable* CollectableManager::HeldCollectable() const {
    engine::GameObject* g = item.get();
    return g ? g->getComponent<Collectable>() : nullptr;
}

bool CollectableManager::CanPickUp() const { return !item.get(); }

void CollectableManager::pickUp(engine::GameObject* key) {
    if (!key) return;
    // Must come before the new item is stored: otherwise the old one would stay kinematic, not
    // ready and attached to the hand with nothing left to release it.
    if (item) DropItem();
    if (Collectable* c = key->getComponent<Collectable>()) c->Ready(false);
    const ScaleZoneManager* zone = sz.get();
    const float zoneScale = zone ? zone->GetScale() : 1.0f;
    // Read before the reparenting below, which may alter the local scale.
    float own = key->transform().localScale().x;
    if (own == 0) {
        engine::Log::warning("[CollectableManager] '" + key->name() +
                             "' has a local x scale of 0; it is held as if it were 1");
        own = 1;
    }
    // The divisor that keeps the item's own size in the hand. With a zone scale of 0.5 and an item
    // scale of 0.25 it is 2, so a hand scaled 0.5 shows the item at 0.25. The absolute value
    // leaves mirroring to the sign of the hand's scale in lateUpdate.
    scly = std::abs(zoneScale / own);
    key->setTag("Untagged");
    key->setLayer(11);
    item = key;
    makeStill(*key, true);
    stopFlickers(*key);
    if (ThrowManager* tm = throwManager.get()) {
        key->transform().setParent(&tm->transform());
        // Zero is relative to the parent, so this has to follow setParent.
        key->transform().setLocalPosition({0, 0, 0});
    }
}

void CollectableManager::lateUpdate() {
    engine::GameObject* g = item.get();
    const engine::Transform* h = hand.get();
    if (!g || !h) return;
    // The hand's angle already lies in 0 to 360.
    g->transform().setEulerZ(h->eulerZ() + 180.0f);
    const engine::Vector3 s = h->localScale();
    g->transform().setLocalScale({s.x / scly, s.y / scly, s.z});
}

void CollectableManager::DropItem() {
    engine::GameObject* g = item.get();
    ENGINE_ASSERT(g); // callers check Item first
    if (!g) return;
    makeStill(*g, false);
    if (Collectable* c = g->getComponent<Collectable>()) c->Ready(true);
    g->transform().setParent(nullptr);
    item.reset();
}

void CollectableManager::DeleteItem() {
    engine::GameObject* g = item.get();
    ENGINE_ASSERT(g); // callers check Item first
    if (!g) return;
    g->transform().setParent(nullptr);
    // The item is parked, not destroyed, so Save can still record it and loading an earlier
    // checkpoint can bring it back. It is detached first so that the hand no longer moves it, and
    // made kinematic so that it does not fall.
    g->transform().setPosition({-1000, 0, 0});
    makeStill(*g, true);
    if (Collectable* c = g->getComponent<Collectable>()) c->Ready(false);
    item.reset();
}

} // namespace Veskal
