/*
 * Turns the boy's presence into 0 or 1, starting from the 0 that awake queues.
 */
#include "game/Scripts/_Music/Music_1in0out.h"

#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_1in0out)

void Music_1in0out::awake() { set(0); }

void Music_1in0out::onTriggerEnter(engine::physics::Collider2D& other) {
    if (IsBoy(other)) set(1);
}

void Music_1in0out::onTriggerExit(engine::physics::Collider2D& other) {
    if (IsBoy(other)) set(0);
}

// value is fixed at the call, so a queued 0 followed by a queued 1 ends at 1.
void Music_1in0out::set(float value) {
    Run([this, value](Music_Controller& mc) { mc.SetParameter(Track, Parameter, value); });
}

} // namespace Veskal
