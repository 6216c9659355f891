#pragma once
// An area of a level that gives the boy a size while he stands in it (see ScaleZoneManager).

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class ScaleZone : public engine::Component {
    ENGINE_COMPONENT(ScaleZone, engine::Component)

    float scale = 1;
    int layer = 0;
    ENGINE_FIELDS(scale, layer)

    // Copies scale and layer into Scale and Layer.
    void start() override;

    float Scale() const { return scale_; }
    int Layer() const { return layer_; }

private:
    float scale_ = 1;
    int layer_ = 0;
};
