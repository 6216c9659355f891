#pragma once
// Counts "MEXA" up on music track 6 each time the scene calls doThings. Not saved.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {
class Music_Controller;
}

class L13_MechMusic : public engine::Component {
    ENGINE_COMPONENT(L13_MechMusic, engine::Component)

    engine::Ref<Veskal::Music_Controller> muz;
    float param = 0;
    ENGINE_FIELDS(muz)

    void doThings();
};
