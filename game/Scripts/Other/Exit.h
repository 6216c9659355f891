#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

// Writes its line to the log every frame.
class Exit : public engine::Component {
    ENGINE_COMPONENT(Exit, engine::Component)
    void update() override;
};

} // namespace Veskal
