#pragma once
// Damps the spin of its body: angular drag 5 from the start.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::physics {
class Body2D;
}

namespace Veskal {

class AngularFriction : public engine::Component {
    ENGINE_COMPONENT(AngularFriction, engine::Component)

    // The object's own body when data leaves it empty.
    engine::Ref<engine::physics::Body2D> rb;
    ENGINE_FIELDS(rb)

    void start() override;
};

} // namespace Veskal
