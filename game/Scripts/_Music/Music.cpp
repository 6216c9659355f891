#include "game/Scripts/_Music/Music.h"

namespace Veskal {

ENGINE_REGISTER(Music)

} // namespace Veskal
