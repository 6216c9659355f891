#include "game/Scripts/Player/CollectableManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Body2D.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/ThrowManager.h"

namespace Veskal {

ENGINE_REGISTER(CollectableManager)

void CollectableManager::awake() {
    if (!throwManager) throwManager = getComponentInChildren<ThrowManager>(true);
}

Collectable* CollectableManager::Item() const { return item.get(); }

bool CollectableManager::CanPickUp() const { return !item.get(); }

void CollectableManager::pickUp(engine::GameObject* key) {
    if (!key) return;
    if (item) DropItem();
    Collectable* c = key->getComponent<Collectable>();
    if (c) c->Ready(false);
    key->setTag("Untagged");
    key->setLayer(11);
    item = c;
    if (auto* body = key->getComponent<engine::physics::Body2D>()) {
        body->setKinematic(true);
        body->setVelocity({0, 0});
    }
    if (ThrowManager* tm = throwManager.get()) {
        key->transform().setParent(&tm->transform());
        key->transform().setLocalPosition({0, 0, 0});
    }
}

void CollectableManager::DropItem() {
    Collectable* c = item.get();
    if (!c) return;
    if (auto* body = c->gameObject().getComponent<engine::physics::Body2D>()) body->setKinematic(false);
    c->Ready(true);
    c->transform().setParent(nullptr);
    item.reset();
}

void CollectableManager::DeleteItem() {
    Collectable* c = item.get();
    if (!c) return;
    c->transform().setParent(nullptr);
    c->transform().setPosition({-1000, 0, 0});
    if (auto* body = c->gameObject().getComponent<engine::physics::Body2D>()) {
        body->setKinematic(true);
        body->setVelocity({0, 0});
    }
    c->Ready(false);
    item.reset();
}

} // namespace Veskal
