#pragma once
// Puts time and sound back to normal when its scene starts, after a pause or a death freeze.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class SoundManager;

class ResetGlobal : public engine::Component {
    ENGINE_COMPONENT(ResetGlobal, engine::Component)

    bool isMouseVisible = false;
    engine::Ref<SoundManager> sm;
    ENGINE_FIELDS(isMouseVisible)

    void awake() override;
    void start() override;
};

} // namespace Veskal
