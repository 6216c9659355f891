#pragma once
// A button that starts a new game only while no level has been reached yet.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class RocketBtn : public engine::Component {
    ENGINE_COMPONENT(RocketBtn, engine::Component)

    void Click();
};

} // namespace Veskal
