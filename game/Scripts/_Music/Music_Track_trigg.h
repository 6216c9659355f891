#pragma once
// A component the levels place that has no behaviour.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class Music_Track_trigg : public engine::Component {
    ENGINE_COMPONENT(Music_Track_trigg, engine::Component)
};

} // namespace Veskal
