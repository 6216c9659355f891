#pragma once
// Raised by the game manager when a jump's blend moves the boy and when a stay in the past runs out;
// objects that hold the boy subscribe their release to it.

#include "engine/core/Event.h"

namespace Veskal {

using TPcallback = engine::Event<>;

} // namespace Veskal
