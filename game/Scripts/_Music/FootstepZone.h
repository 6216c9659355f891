#pragma once
// A trigger area of a level that sets the surface of the boy's steps and landings.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class FootstepZone : public engine::Component {
    ENGINE_COMPONENT(FootstepZone, engine::Component)

    float surface = 0;
    int layer = 0;
    ENGINE_FIELDS(surface, layer)

    // Copies surface and layer into Surface and Layer.
    void start() override;

    float Surface() const { return surface_; }
    int Layer() const { return layer_; }

private:
    float surface_ = 0;
    int layer_ = 0;
};

} // namespace Veskal
