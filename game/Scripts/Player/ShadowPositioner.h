#pragma once
// The boy's shadow: laid on the ground below him, turned toward its slope and faded with height.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Reflect.h"

namespace engine::render {
class SpriteRenderer;
}

class ShadowPositioner : public engine::Component {
    ENGINE_COMPONENT(ShadowPositioner, engine::Component)

    engine::Ref<engine::Transform> shadow;
    engine::LayerMask layers;
    // Length of the ray down to the ground.
    float distance = 1;
    // Opacity by distance to the ground.
    engine::AnimationCurve curve;
    engine::Ref<engine::render::SpriteRenderer> rend;
    // Pins the shadow under the feet.
    bool slaved = false;
    ENGINE_FIELDS(shadow, layers, distance, curve, slaved)

    void start() override;
    void update() override;

    void Slave() { slaved = true; }
    void Free() { slaved = false; }
};
