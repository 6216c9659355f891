#pragma once
// A trigger that takes a checkpoint when the player enters it.

#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace Veskal {

class Checkpoint : public LevelObject {
    ENGINE_COMPONENT(Checkpoint, LevelObject)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        bool done = false;
        ENGINE_FIELDS(done)
    };

    std::string filePath;
    bool _doOnce = true;
    bool done = false;
    ENGINE_FIELDS(_doOnce)

    void Init() override;
    void Save() override;
    void Load() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
};

// The key of a placed checkpoint: "A-A" / scene + "_chckp_" + placement hash + ".json".
std::string CheckpointKey(const engine::Component& c);

} // namespace Veskal
