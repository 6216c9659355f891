#pragma once
// The greenhouse's music: "GREENHOUSE" follows the talks, the flower and its watering. Coming near the
// flower always sets stage 3; once the flower was watered (the last stage), leaving it no longer moves
// the music.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicStageController.h"

namespace Veskal {
class MultiAudioEventEmitter;
}

class L10_ebanismusiccontroller : public Veskal::MusicStageController {
    ENGINE_COMPONENT(L10_ebanismusiccontroller, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        int state = 0;
        float progress = 0;
        ENGINE_FIELDS(state, progress)
    };

    int state = 0;
    float progress = 0;
    engine::Ref<Veskal::MultiAudioEventEmitter> bla1;
    engine::Ref<Veskal::MultiAudioEventEmitter> bla2;
    ENGINE_FIELDS(bla1, bla2)

    // Resets the stage and subscribes DoTalk1 and DoTalk2 to the line starts of bla1 and bla2.
    void Init() override;
    void Save() override;
    void Load() override;

    void DoTalk1(int n);
    void DoTalk2(int n);
    void DoTalk3(int n);
    void DontTalk3(int n);
    void DoWaterFlower();

private:
    void set(int s, float p);
    // The flower was watered in this visit, or the loaded stage is the watered one (the record has no
    // field of its own for it).
    bool watered_ = false;
};
