#pragma once
// The bar of the scene "Loading": shows the target scene's load progress.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::ui {
class Slider;
}

namespace Veskal {

class GameController;

class LoadingBar : public engine::Component {
    ENGINE_COMPONENT(LoadingBar, engine::Component)

    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<GameController> gameControl;
    ENGINE_FIELDS(slider)

    void start() override;
    void update() override;
};

} // namespace Veskal
