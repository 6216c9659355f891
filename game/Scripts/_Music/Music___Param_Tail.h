#pragma once
// The same as Music_Param_Tail, under the second name the levels use.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/Music_Param_Tail.h"

namespace Veskal {

class Music___Param_Tail : public Music_Param_Tail {
    ENGINE_COMPONENT(Music___Param_Tail, Music_Param_Tail)
};

} // namespace Veskal
