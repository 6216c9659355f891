/*
 * Turns a sideways speed into a play or stop request, keeping no state itself.
 */
#include "game/world/RollingSound.h"

#include "game/Scripts/_Music/AudioEvent.h"

#include <cmath>

namespace Veskal {

void RollingSound::Follow(AudioEvent& sound, float velocityX) {
    if (std::fabs(velocityX) > 0.01f)
        sound.PlayWithNoStopping();
    else
        sound.Stop();
}

} // namespace Veskal
