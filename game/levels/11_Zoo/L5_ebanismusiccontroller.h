#pragma once
// The zoo's first music stage controller: "PROGRESS" follows the player's approach (0 to 15), eases
// from 15 to 35 after the ostrich and from 65 to 85 after the small elephant.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/_Music/MusicStageController.h"

namespace engine {
class Transform;
}

class L5_ebanismusiccontroller : public Veskal::MusicStageController {
    ENGINE_COMPONENT(L5_ebanismusiccontroller, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        int state = 1;
        ENGINE_FIELDS(state)
    };

    int state = 1;
    float progress = 0;
    Veskal::Lerper lrp1{0, 7};
    Veskal::Lerper lrp2{0, 10};
    engine::Ref<engine::Transform> player;

    // State 1, the key, and the player by the tag "Player".
    void Init() override;
    void Save() override;
    // Restores the state, its ramp from its start, and sends the value of the restored state.
    void Load() override;
    void update() override;

    void DOSTRAUS();
    void DOSLON();

private:
    // Works out progress for the current state, advancing its ramp by dt; false when the state sends
    // nothing.
    bool step(float dt);
};
