#pragma once
// The bank's music: "BANK" steps from 0 to 4 as the robbery goes on (the invisible wall, the egg, the
// puff, the bomb), falling back to 3 15 s after the bomb; the intro cutscene starts the track.

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/_Music/MusicStageController.h"

class L8_ebanismusiccontroller : public Veskal::MusicStageController {
    ENGINE_COMPONENT(L8_ebanismusiccontroller, Veskal::MusicStageController)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        bool playing = false;
        float progress = 0;
        ENGINE_FIELDS(playing, progress)
    };

    bool playing = false;
    float progress = 0;

    void Init() override;
    void Save() override;
    void Load() override;
    // The player (tag "Player") entering this object's own trigger.
    void onTriggerEnter(engine::physics::Collider2D& other) override;

    void reportInvisibleWall();
    void reportPickEgg();
    void reportPuff();
    // Stage 4, and 15 s of game time later reportDefuse.
    void reportBomb();
    void reportDefuse();
    void reportIntroCutscene();

private:
    void raise(float below, float to);
    engine::Routine DefuseLater();
};
