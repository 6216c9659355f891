#pragma once
// The boy's own checkpoint record: where he stood (as a present-layer position) and in which layer.

#include "game/Scripts/ParentClasses/LevelObject.h"

#include "engine/core/Math.h"

namespace Veskal {

class PlayerController;

class PlayerSaver : public LevelObject {
    ENGINE_COMPONENT(PlayerSaver, LevelObject)

    struct PlayerParams {
        ENGINE_RECORD(PlayerParams)
        engine::Vector3 position;
        bool inFuture = true;
        ENGINE_FIELDS(position, inFuture)
    };

    engine::Ref<PlayerController> pc;

    void Init() override;
    void Save() override;
    void Load() override;

private:
    std::string key() const;
};

} // namespace Veskal
