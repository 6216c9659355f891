#pragma once
// Gives keyboard and gamepad navigation a starting point whenever a page is shown: when enabled it
// selects its object at once (`hard`), or its selectable a moment later, after the page's other
// elements have been enabled and any selection they make has been made.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class selectonenable : public engine::Component {
    ENGINE_COMPONENT(selectonenable, engine::Component)

    bool hard = false;
    ENGINE_FIELDS(hard)

    void onEnable() override;
};

} // namespace Veskal
