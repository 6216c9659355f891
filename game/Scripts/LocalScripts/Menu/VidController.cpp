/*
 * Acts once, in start, and leaves an object without a video player alone.
 */
#include "game/Scripts/LocalScripts/Menu/VidController.h"

#include "engine/render/VideoPlayer.h"

namespace Veskal {

ENGINE_REGISTER(VidController)

void VidController::start() {
    if (auto* v = getComponent<engine::render::VideoPlayer>()) v->pause();
}

} // namespace Veskal
