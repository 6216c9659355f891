#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

// At start initialises the level's saveable objects without loading a checkpoint.
class CharStarter : public engine::Component {
    ENGINE_COMPONENT(CharStarter, engine::Component)
    void start() override;
};

} // namespace Veskal
