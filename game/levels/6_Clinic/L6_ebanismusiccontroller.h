#pragma once
// The clinic's music stages: "OS" by the bees and the key, "DED" eased in and out around the old
// man's talk, "VG" eased from 1 to 2 after Vanya's scene, "CS" up to 100 and back for the cutscene.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/_Music/MusicStageController.h"

namespace Veskal {
class Collectable;
class ICharacterController;
} // namespace Veskal

class L6_ebanismusiccontroller : public Veskal::MusicStageController {
    ENGINE_COMPONENT(L6_ebanismusiccontroller, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        float OS = 0;
        float DED = 0;
        float VG = 0;
        float CS = 0;
        // True when that ramp heads toward 0.
        bool lrp1 = true;
        bool lrp2 = true;
        bool lrp3 = true;
        ENGINE_FIELDS(OS, DED, VG, CS, lrp1, lrp2, lrp3)
    };

    float OS = 0;
    float DED = 0;
    float VG = 0;
    float CS = 0;
    Veskal::Lerper lrp1{0, 5};
    Veskal::Lerper lrp2{0, 10};
    Veskal::Lerper lrp3{0, 10};
    engine::Ref<Veskal::Collectable> col;
    ENGINE_FIELDS(OS, DED, VG, CS, col)

    // The key, and reportKey on the pick-up of col.
    void Init() override;
    void Save() override;
    // Restores the values and ramp directions, snaps the ramps to their ends and sends what the
    // snapped ramps hold, so a checkpoint taken mid-ramp never leaves a value stuck halfway.
    void Load() override;
    void update() override;

    void reportBees();
    bool reportKey(Veskal::ICharacterController* charc);
    void reportDed();
    void reportEndDed();
    void reportVG();
    void reportCutscene();
};
