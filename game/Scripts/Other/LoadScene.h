#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

#include <string>

namespace Veskal {

// At start loads `scene` asynchronously (replacing all loaded scenes) and waits until it is done.
class LoadScene : public engine::Component {
    ENGINE_COMPONENT(LoadScene, engine::Component)

    std::string scene = "Tube";
    ENGINE_FIELDS(scene)

    void start() override;
    engine::Routine LoadAsync();
};

} // namespace Veskal
