/*
 * Turns bone offsets into world placements and answers questions about the boy's rig. Start looks
 * up the player and the game manager by type. Late update then adds the boy's position to the hand
 * and arm offsets to place the held-item object and the two overlays. The query methods read the
 * same references on demand and fall back to fixed values when one is empty.
 */
#include "game/Scripts/Player/PlayerCoords.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

// After BoneFollower (10000), so the followers hold this frame's pose when they are read.
ENGINE_REGISTER(PlayerCoords, 10001)

namespace {
// Local x and y scale of an overlay while the boy faces left; facing right mirrors it.
constexpr float OverlayScale = 0.21f;

// An unset transform reads as the zero vector, which as an offset means the boy's own position.
engine::Vector3 positionOf(const engine::Ref<engine::Transform>& t) {
    const engine::Transform* p = t.get();
    return p ? p->position() : engine::Vector3{};
}
} // namespace

void PlayerCoords::start() {
    playerController = engine::findObjectOfType<PlayerController>();
    gameManager = engine::findObjectOfType<GameManager>();
}

void PlayerCoords::lateUpdate() {
    const PlayerController* pc = playerController.get();
    const engine::Transform* h = hand.get();
    const engine::Transform* a = arm.get();
    if (!pc) return;
    const engine::Vector3 boy = pc->Position();
    // The held-item object follows the hand in position only; unlike the overlays, it gets no
    // angle or scale here.
    if (engine::Transform* tm = throwManager.get(); tm && h) tm->setPosition(boy + h->position());
    if (engine::Transform* o = handOverlay.get(); o && h) PlaceOverlay(*o, *h, boy, pc->CurrentDir());
    if (engine::Transform* o = armOverlay.get(); o && a) PlaceOverlay(*o, *a, boy, pc->CurrentDir());
}

void PlayerCoords::PlaceOverlay(engine::Transform& overlay, const engine::Transform& bone,
                                engine::Vector3 boy, Direction dir) const {
    overlay.setPosition(boy + bone.position());
    overlay.setEulerZ(bone.eulerZ());
    // Both axes change sign together: left gives (0.21, 0.21) and right gives (-0.21, -0.21). The
    // z scale is carried over unchanged.
    const float s = dir == Direction::Left ? OverlayScale : -OverlayScale;
    overlay.setLocalScale({s, s, overlay.localScale().z});
}

engine::Vector3 PlayerCoords::GlobalPlayerPosition() const {
    const PlayerController* pc = playerController.get();
    return pc ? pc->Position() : engine::Vector3{};
}

engine::Vector3 PlayerCoords::LocalPlayerScale() const {
    const PlayerController* pc = playerController.get();
    return pc ? pc->transform().localScale() : engine::Vector3{};
}

engine::Vector3 PlayerCoords::LocalPlayerPosition() const {
    const GameManager* gm = gameManager.get();
    const engine::Vector3 p = GlobalPlayerPosition();
    // Without a game manager the world position is returned unconverted.
    return gm ? gm->GetLocalPosition(p) : p;
}

engine::Vector3 PlayerCoords::LocalToPlayerLampPosition() const { return positionOf(lamp); }

engine::Vector3 PlayerCoords::LocalToPlayerHeadPosition() const {
    const PlayerController* pc = playerController.get();
    // The front head is also the choice when there is no player.
    return positionOf(!pc || pc->FrontView() ? frontHead : backHead);
}

Direction PlayerCoords::Dir() const {
    const PlayerController* pc = playerController.get();
    return pc ? pc->CurrentDir() : Direction::Left;
}

float PlayerCoords::LampAngle() const {
    const engine::Transform* l = lamp.get();
    // An angle of 30 gives 150 and 350 gives -170, so callers must accept negative results. A
    // missing lamp counts as angle 0 and gives 180.
    return 180.0f - (l ? l->eulerZ() : 0.0f);
}

} // namespace Veskal
