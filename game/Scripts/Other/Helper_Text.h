#pragma once
// Gives a hint's text the alpha of the hint's sprite after every frame's updates, keeping its colour.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace Veskal {

class Helper_Text : public engine::Component {
    ENGINE_COMPONENT(Helper_Text, engine::Component)

    engine::Ref<engine::render::SpriteRenderer> ren;
    engine::Ref<engine::ui::Text> tex;
    ENGINE_FIELDS(ren, tex)

    void lateUpdate() override;
};

} // namespace Veskal
