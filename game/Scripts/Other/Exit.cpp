/*
 * Logs one fixed line at info level on each update and keeps no state.
 */
#include "game/Scripts/Other/Exit.h"

#include "engine/core/Log.h"

namespace Veskal {

ENGINE_REGISTER(Exit)

void Exit::update() { engine::Log::info("WHYDIDYOUEVENNEEDTHISSCRIPT"); }

} // namespace Veskal
