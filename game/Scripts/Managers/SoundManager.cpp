#include "game/Scripts/Managers/SoundManager.h"

namespace Veskal {

ENGINE_REGISTER(SoundManager)

} // namespace Veskal
