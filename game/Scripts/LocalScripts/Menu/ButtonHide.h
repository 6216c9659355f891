#pragma once
// An episode button: hidden each time it is enabled while the highest level reached is below `level`.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class ButtonHide : public engine::Component {
    ENGINE_COMPONENT(ButtonHide, engine::Component)

    int level = 0;
    ENGINE_FIELDS(level)

    void onEnable() override;
};

} // namespace Veskal
