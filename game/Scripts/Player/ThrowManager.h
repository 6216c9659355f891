#pragma once
// The object in the boy's hand that carries held items. This step holds only its place in the rig;
// aiming and throwing arrive with throwing.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class ThrowManager : public engine::Component {
    ENGINE_COMPONENT(ThrowManager, engine::Component)
};

} // namespace Veskal
