#pragma once
// A component the levels place that has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class SoundController : public engine::Component {
    ENGINE_COMPONENT(SoundController, engine::Component)
};

} // namespace Veskal
