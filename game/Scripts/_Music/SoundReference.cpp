/*
 * Prepares the event without playing it; that is left to users of Instance().
 */
#include "game/Scripts/_Music/SoundReference.h"

namespace Veskal {

ENGINE_REGISTER(SoundReference)

void SoundReference::start() {
    sound.setOwner(*this);
    sound.Init();
}

} // namespace Veskal
