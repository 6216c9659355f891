#pragma once
// Takes a checkpoint when the player picks up a given item.

#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace Veskal {

class Collectable;
class ICharacterController;
class PlayerController;

class CheckpointOnPickup : public LevelObject {
    ENGINE_COMPONENT(CheckpointOnPickup, LevelObject)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        bool done = false;
        ENGINE_FIELDS(done)
    };

    std::string filePath;
    engine::Ref<Collectable> col;
    bool _doOnce = true;
    bool done = false;
    int framessinceload = 0;
    engine::Ref<PlayerController> pc;
    ENGINE_FIELDS(col, _doOnce)

    void Init() override;
    void Save() override;
    void Load() override;
    void update() override;
    // The pick-up callback; always lets the pick-up go on.
    bool OnInteract(ICharacterController* character);
};

} // namespace Veskal
