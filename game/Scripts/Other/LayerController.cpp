/*
 * Assigns object layers in a single pass over the sprites found at start; sprites created later
 * are not touched.
 */
#include "game/Scripts/Other/LayerController.h"

#include "engine/core/Objects.h"
#include "engine/render/SpriteRenderer.h"

namespace Veskal {

ENGINE_REGISTER(LayerController)

void LayerController::start() {
    for (engine::render::SpriteRenderer* r : engine::findObjectsOfType<engine::render::SpriteRenderer>()) {
        engine::GameObject& g = r->gameObject();
        // An object moved by this loop is no longer on layer 0, so when it has several sprites,
        // the first one that assigns a layer decides.
        if (g.layer() != 0) continue;
        const std::string& sorting = r->sortingLayerName;
        if (sorting == "Foreground")
            g.setLayer(inFront);
        else if (sorting == "Background")
            g.setLayer(behind);
        else if (sorting == "Default")
            g.setLayer(r->sortingOrder > 0 ? inFront : behind);
    }
}

} // namespace Veskal
