/*
 * Keeps a list of the blocking colliders that touch the probe and answers CheckCollision from its
 * length. update only moves the probe; the list changes through the trigger callbacks and the
 * purge in CheckCollision, so an answer reflects the events received so far, not a position set a
 * moment ago.
 */
#include "game/Scripts/Managers/CollisionChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerCoords.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(CollisionChecker)

namespace {
constexpr int PlayerLayer = 8;
constexpr int NonBlockingGround = 19;
const char* const StopTag = "Stop Teleport";
} // namespace

void CollisionChecker::awake() {
    gameManager = engine::findObjectOfType<GameManager>();
    playerCoords = engine::findObjectOfType<PlayerCoords>();
    colmatrix = engine::physics::Physics2D::getLayerCollisionMask(PlayerLayer);
    // Clearing bit 19 means a collider on that layer does not block, whatever its tag. The mask is
    // read once, so later changes to the layer matrix do not reach it.
    colmatrix.value &= ~(1u << NonBlockingGround);
}

void CollisionChecker::update() {
    const GameManager* gm = gameManager.get();
    const PlayerCoords* coords = playerCoords.get();
    if (!gm || !coords) return;
    transform().setPosition(gm->GetOtherWorldPosition(coords->GlobalPlayerPosition()));
    transform().setLocalScale(coords->LocalPlayerScale());
}

// A solid collider on a masked layer blocks, a trigger there only with the tag; outside the mask
// the tag changes nothing.
bool CollisionChecker::Blocks(const engine::physics::Collider2D& c) const {
    const engine::GameObject& go = c.gameObject();
    return colmatrix.contains(go.layer()) && (!c.isTrigger || go.compareTag(StopTag));
}

void CollisionChecker::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!Blocks(other)) return;
    ++triggerCount;
    cols.emplace_back(&other);
}

void CollisionChecker::onTriggerExit(engine::physics::Collider2D& other) {
    if (!Blocks(other)) return;
    auto it = std::find_if(cols.begin(), cols.end(), [&](const auto& r) { return r.get() == &other; });
    if (it == cols.end()) return;
    cols.erase(it);
    --triggerCount;
}

bool CollisionChecker::CheckCollision() {
    const auto gone = std::remove_if(cols.begin(), cols.end(), [](const auto& r) {
        const engine::physics::Collider2D* c = r.get();
        return !c || !c->gameObject().activeInHierarchy() ||
               (c->isTrigger && !c->gameObject().compareTag(StopTag));
    });
    // Counted before the erase, which invalidates gone: with 5 entries of which 2 are dropped, the
    // count goes from 5 to 3. A dropped collider returns only through a new onTriggerEnter.
    triggerCount -= static_cast<int>(cols.end() - gone);
    cols.erase(gone, cols.end());
    return triggerCount == 0;
}

} // namespace Veskal
