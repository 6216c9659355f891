/*
 * Issues a single start command from awake, which waits in the controller if its Init has not run
 * yet.
 */
#include "game/Scripts/_Music/Music_InitStarter.h"

#include "engine/core/GameObject.h"
#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_InitStarter)

void Music_InitStarter::awake() {
    // Must precede Run, which drops the action when no controller is set.
    if (!MusicController) MusicController = gameObject().getComponent<Music_Controller>();
    Run([this](Music_Controller& mc) {
        if (Snapshot)
            mc.PlaySnap(Number);
        else
            mc.PlayTrack(Number);
    });
}

} // namespace Veskal
