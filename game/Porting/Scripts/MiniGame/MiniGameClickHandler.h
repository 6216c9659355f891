#pragma once
// Taps on the fuse box's tiles: a press of the first mouse button or a new touch over a tile selects
// it and turns it (without the tick sound). The camera that turns the screen point into the world is
// taken 2 s after creation; until then taps do nothing.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::render {
class Camera;
}
namespace Veskal {
class MiniGame;
}

namespace Porting {

class MiniGameClickHandler : public engine::Component {
    ENGINE_COMPONENT(MiniGameClickHandler, engine::Component)

    engine::Ref<Veskal::MiniGame> miniGameManager;
    // The camera taps are read with: "Present Camera" when the box is in the present, else "Past Camera".
    engine::Ref<engine::render::Camera> past;
    bool isPresent = true;
    ENGINE_FIELDS(miniGameManager, isPresent)

    void start() override;
    void update() override;
};

} // namespace Porting
