#pragma once
// A dialogue: voice lines played one after the other. This step holds the call that starts it;
// the lines, their callbacks, the skip and the checkpoint record arrive with the dialogues.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {

class MultiAudioEventEmitter : public LevelObject {
    ENGINE_COMPONENT(MultiAudioEventEmitter, LevelObject)

    // Starts the dialogue. It has no lines yet, so nothing sounds.
    void Play();
};

} // namespace Veskal
