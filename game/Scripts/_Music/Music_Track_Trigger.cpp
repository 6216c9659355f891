/*
 * Maps entering and leaving to play and stop commands, both deferred until the controller has
 * initialised.
 */
#include "game/Scripts/_Music/Music_Track_Trigger.h"

#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_Track_Trigger)

void Music_Track_Trigger::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!IsBoy(other)) return;
    Run([this](Music_Controller& mc) { mc.PlayTrack(Track); });
}

void Music_Track_Trigger::onTriggerExit(engine::physics::Collider2D& other) {
    // StopOnExit is tested as the boy leaves, not when a deferred action finally runs.
    if (!IsBoy(other) || !StopOnExit) return;
    Run([this](Music_Controller& mc) { mc.StopTrack(Track); });
}

} // namespace Veskal
