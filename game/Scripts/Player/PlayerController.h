#pragma once
// The boy: this step holds what scene flow and checkpoints ask of him (position, taking him over
// and handing him back); his movement, animation and death arrive with the player controller.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/ICharacterController.h"

namespace Veskal {

class CamManager;
class CollectableManager;
class GameManager;

class PlayerController : public engine::Component, public ICharacterController {
    ENGINE_COMPONENT(PlayerController, engine::Component)

    bool freeWill = true;
    bool interacts = true;
    bool lampAvailable = true;
    engine::Ref<CamManager> camManager;
    engine::Ref<CollectableManager> collectableManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Transform> slavetarget;
    bool framewithoutslave = true;
    Direction currentDir = Direction::Right;
    ENGINE_FIELDS(lampAvailable, camManager, collectableManager)

    void awake() override;

    // Takes the boy over (null: no follow target).
    void SetSlave(engine::Transform* targ);
    // Hands the boy back.
    void SetFree();
    bool HasFreeWill() const { return freeWill; }
    engine::Vector3 Position() const;
    CamManager* Cam() const;

    void SetDir(Direction dir) override;
    void ShiftPosition(engine::Vector3 delta) override;
    void SetPosition(engine::Vector3 position) override;
    void PerformAction(const std::string& action, std::function<void()> onCompletion) override;
    void PerformActionOnTarget(const std::string& action, engine::GameObject* target,
                               std::function<void()> onCompletion) override;
    bool canInteract() override { return interacts; }
    engine::GameObject* GetObject() override { return &gameObject(); }
};

} // namespace Veskal
