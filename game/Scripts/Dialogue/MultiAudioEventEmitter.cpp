#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"

namespace Veskal {

ENGINE_REGISTER(MultiAudioEventEmitter)

void MultiAudioEventEmitter::Play() {}

} // namespace Veskal
