#pragma once
// A promotion banner's parts follow the banner: shown, its behaviours run and its buttons take input;
// hidden, neither. Empty slots are skipped.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

namespace Veskal {

class BannerActivator : public engine::Component {
    ENGINE_COMPONENT(BannerActivator, engine::Component)

    engine::Ref<engine::Component> a1, a2, a3, a4, a5, a6, a7;
    engine::Ref<engine::ui::Button> b1, b2, b3, b4, b5;
    ENGINE_FIELDS(a1, a2, a3, a4, a5, a6, a7, b1, b2, b3, b4, b5)

    void onEnable() override;
    void onDisable() override;

private:
    void setLive(bool live);
};

} // namespace Veskal
