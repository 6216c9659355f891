/*
 * Hooks a handler onto the item's interact event; the first pick-up that arrives after the opening
 * frames plays the dialogue.
 */
#include "game/Scripts/Dialogue/OnPickUpSoundOnce.h"

#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Player/Collectable.h"

namespace Veskal {

ENGINE_REGISTER(OnPickUpSoundOnce)

void OnPickUpSoundOnce::Init() { framessinceload = 0; }

void OnPickUpSoundOnce::start() {
    if (Collectable* c = col.get())
        c->onInteract.add(
            [this](ICharacterController*) {
                pickedUp();
                return true;
            },
            this);
}

void OnPickUpSoundOnce::update() {
    if (framessinceload <= kLoadFrames) ++framessinceload;
}

void OnPickUpSoundOnce::pickedUp() {
    // An early pick-up returns before the flag is cleared, so the replay does not use up the line.
    if (!nsaid || framessinceload < kLoadFrames) return;
    nsaid = false;
    if (MultiAudioEventEmitter* dialogue = sound.get()) dialogue->Play();
}

} // namespace Veskal
