#pragma once
// The menu's looping music: initialised and played each time the component is enabled (the menu
// toggles it with the settings panel), stopped with fade-out when disabled or destroyed. Each new Init
// releases the instance of the one before.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace Veskal {

class MenuMusic : public engine::Component {
    ENGINE_COMPONENT(MenuMusic, engine::Component)

    AudioEvent fm;
    ENGINE_FIELDS(fm)

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace Veskal
