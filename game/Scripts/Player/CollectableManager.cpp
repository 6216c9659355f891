#include "game/Scripts/Player/CollectableManager.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/Player/Collectable.h"

namespace Veskal {

ENGINE_REGISTER(CollectableManager)

Collectable* CollectableManager::Item() const { return item.get(); }

void CollectableManager::DeleteItem() {
    Collectable* c = item.get();
    if (!c) return;
    c->transform().setParent(nullptr);
    c->transform().setPosition({-1000, 0, 0});
    c->Ready(false);
    item.reset();
}

} // namespace Veskal
