/*
 * Reacts only to leaving; nothing here sets the parameter back to 0 on a new entry.
 */
#include "game/Scripts/_Music/Music_Param_Tail.h"

#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_Param_Tail)

void Music_Param_Tail::onTriggerExit(engine::physics::Collider2D& other) {
    if (!IsBoy(other)) return;
    Run([this](Music_Controller& mc) { mc.SetParameter(Track, Param, 1); });
}

} // namespace Veskal
