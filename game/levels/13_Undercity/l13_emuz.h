#pragma once
// The undercity's music: "UC" climbs a stage at a time (the talk, each charged movable, the mech) at 2
// units a second; "VOLUME" eases up over 7 s once the elevator rides. A reload resumes the VOLUME ramp
// where it was saved, so a later report does not make it drop and climb again.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/_Music/MusicStageController.h"

namespace Veskal {
class MultiAudioEventEmitter;
}

class l13_emuz : public Veskal::MusicStageController {
    ENGINE_COMPONENT(l13_emuz, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        float volume = 0;
        float uc = 0;
        ENGINE_FIELDS(volume, uc)
    };

    float volume = 0;
    float uc = 0;
    float target = 0;
    Veskal::Lerper lrp1{0, 7};
    engine::Ref<Veskal::MultiAudioEventEmitter> mf;
    ENGINE_FIELDS(mf)

    // The key, and reportXZ on the line starts of mf.
    void Init() override;
    void Save() override;
    void Load() override;
    void update() override;

    void reportXZ(int n);
    void reportMovable();
    void reportMecha();
    void reportElevator();
};
