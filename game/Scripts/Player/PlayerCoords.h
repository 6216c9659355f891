#pragma once
// The points of the boy's rig that cameras, the time-jump check and the lamp light read (his position,
// head, hand and lamp), and the hand-held objects and overlay pictures kept on the hand and arm bones.
// The bone followers sit on a pose copy of the front skeleton placed at the world origin, so their
// world positions are offsets from the boy.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Animation/Direction.h"

#include <string>

namespace Veskal {

class GameManager;
class PlayerController;

class PlayerCoords : public engine::Component {
    ENGINE_COMPONENT(PlayerCoords, engine::Component)

    // Head bones of the front and back skeletons.
    engine::Ref<engine::Transform> frontHead;
    engine::Ref<engine::Transform> backHead;
    // Bone followers.
    engine::Ref<engine::Transform> lamp;
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Transform> arm;
    // The hand object that carries held items; optional.
    engine::Ref<engine::Transform> throwManager;
    // Overlay pictures on the hand and the arm; optional.
    engine::Ref<engine::Transform> handOverlay;
    engine::Ref<engine::Transform> armOverlay;
    // Found by type at start.
    engine::Ref<PlayerController> playerController;
    engine::Ref<GameManager> gameManager;
    ENGINE_FIELDS(frontHead, backHead, lamp, hand, arm, throwManager, handOverlay, armOverlay)

    void start() override;
    // Placed in late update, after the bone followers' last placement of the frame.
    void lateUpdate() override;

    // The boy's world position and local scale; zero without the player.
    engine::Vector3 GlobalPlayerPosition() const;
    engine::Vector3 LocalPlayerScale() const;
    // The boy's position within his time layer.
    engine::Vector3 LocalPlayerPosition() const;
    engine::Transform* HandObject() const { return hand.get(); }
    // Offsets from the boy: the lamp, and the head of the skeleton shown.
    engine::Vector3 LocalToPlayerLampPosition() const;
    engine::Vector3 LocalToPlayerHeadPosition() const;
    Direction Dir() const;
    // 180 minus the lamp's z angle (taken in 0..360), in degrees.
    float LampAngle() const;
    // The camera area the boy is in, kept for the camera rig.
    const std::string& Location() const { return location_; }
    void Location(std::string value) { location_ = std::move(value); }

private:
    // Puts an overlay on its bone, facing the boy's way.
    void PlaceOverlay(engine::Transform& overlay, const engine::Transform& bone, engine::Vector3 boy,
                      Direction dir) const;

    std::string location_;
};

} // namespace Veskal
