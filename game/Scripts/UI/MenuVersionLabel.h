#pragma once
// Shows "Version: " and the program's version (the text resource "Version") in the text field of its
// object.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class MenuVersionLabel : public engine::Component {
    ENGINE_COMPONENT(MenuVersionLabel, engine::Component)

    void start() override;
};

} // namespace Veskal
