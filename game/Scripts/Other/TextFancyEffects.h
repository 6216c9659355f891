#pragma once
// On a text: keeps its colour and a toggle (0 for a reddish colour, 1 otherwise) in a block of named
// values every frame. The block is never applied to a renderer: how the values would reach the text is
// open, so they stay readable here only.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

#include <memory>

namespace Veskal {

class TextFancyEffects : public engine::Component {
    ENGINE_COMPONENT(TextFancyEffects, engine::Component)

    engine::Color color;
    // "_Color" and "_Toggle".
    std::unique_ptr<engine::render::Material> block;

    void start() override;
    void update() override;
};

} // namespace Veskal
