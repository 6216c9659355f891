/*
 * Sends the same Value on each entry; an entry made before the controller's Init is applied after
 * it.
 */
#include "game/Scripts/_Music/Music_Param_Set.h"

#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_Param_Set)

void Music_Param_Set::onTriggerEnter(engine::physics::Collider2D& other) {
    if (!IsBoy(other)) return;
    Run([this](Music_Controller& mc) { mc.SetParameter(Track, Parameter, Value); });
}

} // namespace Veskal
