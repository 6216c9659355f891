#pragma once
// A component the levels place that has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class Music : public engine::Component {
    ENGINE_COMPONENT(Music, engine::Component)
};

} // namespace Veskal
