#pragma once
// Music_PresentPastTrigger judged by the height of its own object instead of the boy's, so it ramps
// one way only: toward 0 above y = 0, toward 1 below.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/Music_PresentPastTrigger.h"

namespace Veskal {

class Music___PresentPastTrigger : public Music_PresentPastTrigger {
    ENGINE_COMPONENT(Music___PresentPastTrigger, Music_PresentPastTrigger)

protected:
    float JudgedHeight(const engine::Transform& boy) const override;
};

} // namespace Veskal
