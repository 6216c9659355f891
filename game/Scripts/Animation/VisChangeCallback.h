#pragma once
// Raised when a skeleton is shown (true) or hidden (false); followers mirror it.

#include "engine/core/Event.h"

namespace Veskal {

using VisChangeCallback = engine::Event<bool>;

} // namespace Veskal
