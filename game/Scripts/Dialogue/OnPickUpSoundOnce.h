#pragma once
// Starts a dialogue the first time an item is picked up. A checkpoint load replays the pick-up of a
// held item at level start; like the pick-up checkpoint, it ignores pick-ups in the first frames
// after the level's store has initialised, so that replay does not say the line again. It keeps no
// record of its own: a level object only for that zero point.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {

class Collectable;
class MultiAudioEventEmitter;

class OnPickUpSoundOnce : public LevelObject {
    ENGINE_COMPONENT(OnPickUpSoundOnce, LevelObject)

    engine::Ref<MultiAudioEventEmitter> sound;
    engine::Ref<Collectable> col;
    // The line has not been said yet.
    bool nsaid = true;
    // Frames since the store initialised the level, counted up to 10.
    int framessinceload = 0;
    ENGINE_FIELDS(sound, col)

    void Init() override;
    void start() override;
    void update() override;

private:
    // Pick-ups seen before this many frames are a checkpoint load's replay.
    static constexpr int kLoadFrames = 9;
    void pickedUp();
};

} // namespace Veskal
