#pragma once
// What the ambience zone and the music zone share: the horizontal span of the object's box collider,
// and from the boy's (tag "Player", any case) first entry on, every frame his place across it as 0 to
// 100, pinned at the nearer end outside it (leaving does not stop it). A span of zero width sends 0.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class L2_param_zone : public engine::Component {
    ENGINE_COMPONENT(L2_param_zone, engine::Component)

    // The zone's horizontal edges, from the box collider at start.
    float left = 0;
    float right = 0;
    // The boy's transform since his first entry.
    engine::Ref<engine::Transform> player;
    bool inside = false;
    // The last value sent.
    float param = 0;

    void start() override;
    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;

protected:
    // Hands the value to the receiver.
    virtual void Send(float value) = 0;
};

} // namespace Veskal
