#pragma once
// The zoo's second music stage controller: "PROGRESS2" follows the player's way right of the
// controller (0 to 50, 52 below it) and eases from 52 to 85 after the bear.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/_Music/MusicStageController.h"

namespace engine {
class Transform;
}

class l5_ebanismusiccontroller2 : public Veskal::MusicStageController {
    ENGINE_COMPONENT(l5_ebanismusiccontroller2, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        int state = 1;
        ENGINE_FIELDS(state)
    };

    int state = 1;
    float progress = 0;
    Veskal::Lerper lrp1{0, 7};
    engine::Ref<engine::Transform> player;

    void Init() override;
    void Save() override;
    // Restores the state, its ramp from its start, and sends the value of the restored state.
    void Load() override;
    void update() override;

    void DOBEAR();

private:
    bool step(float dt);
};
