#pragma once
// The same as Music_1in0out, under the second name the levels use.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/Music_1in0out.h"

namespace Veskal {

class Music___1in0out : public Music_1in0out {
    ENGINE_COMPONENT(Music___1in0out, Music_1in0out)
};

} // namespace Veskal
