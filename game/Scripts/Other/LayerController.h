#pragma once
// One per level: when it starts, every sprite on object layer 0 moves in front of the boy (layer 11)
// or behind him (layer 12) by its sorting layer: "Foreground" in front, "Background" behind,
// "Default" in front when its sorting order is above 0. Other layers and sorting layers stay.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class LayerController : public engine::Component {
    ENGINE_COMPONENT(LayerController, engine::Component)

    static constexpr int inFront = 11;
    static constexpr int behind = 12;

    void start() override;
};

} // namespace Veskal
