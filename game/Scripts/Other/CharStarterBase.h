#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

// At start activates its child "CharRoot".
class CharStarterBase : public engine::Component {
    ENGINE_COMPONENT(CharStarterBase, engine::Component)
    void start() override;
};

} // namespace Veskal
