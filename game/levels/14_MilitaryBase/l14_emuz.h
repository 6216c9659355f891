#pragma once
// The military base's music stages: mb climbs toward 50, 80 and 100 at 10 units a second as the base
// wakes; mbos is 1 for 5 s after each cutscene report, a new report starting the 5 s again. Neither is
// sent to the music yet; both are saved.

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/_Music/MusicStageController.h"

namespace Veskal {
class MultiAudioEventEmitter;
}

class l14_emuz : public Veskal::MusicStageController {
    ENGINE_COMPONENT(l14_emuz, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        float mbos = 0;
        float mb = 0;
        ENGINE_FIELDS(mbos, mb)
    };

    float mbos = 0;
    float mb = 0;
    float target = 0;
    engine::Ref<Veskal::MultiAudioEventEmitter> mf;
    ENGINE_FIELDS(mf)

    // The key, and report3 on the line starts of mf.
    void Init() override;
    void Save() override;
    // Restores mb only.
    void Load() override;
    void update() override;

    void report1();
    void report2();
    void report3(int n);
    void reportCutscene();

private:
    engine::Routine CutsceneRoutine();
    engine::RoutineHandle cutscene_;
};
