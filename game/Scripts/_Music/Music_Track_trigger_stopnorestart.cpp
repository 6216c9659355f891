/*
 * Plays and stops a track for one visit, with once as the lock against later ones.
 */
#include "game/Scripts/_Music/Music_Track_trigger_stopnorestart.h"

#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_Track_trigger_stopnorestart)

void Music_Track_trigger_stopnorestart::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!IsBoy(other) || once) return;
    Run([this](Music_Controller& mc) { mc.PlayTrack(Track); });
}

void Music_Track_trigger_stopnorestart::onTriggerExit(engine::physics::Collider2D& other) {
    if (!IsBoy(other)) return;
    // Set here and not inside the action, so that leaving before the controller's Init already
    // blocks the next entry.
    once = true;
    Run([this](Music_Controller& mc) { mc.StopTrack(Track); });
}

} // namespace Veskal
