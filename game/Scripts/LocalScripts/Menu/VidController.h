#pragma once
// Holds the video player of its object paused when it starts, so a video waits for the menu to play it.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class VidController : public engine::Component {
    ENGINE_COMPONENT(VidController, engine::Component)

    void start() override;
};

} // namespace Veskal
