/*
 * Swaps the judged height for the component's own; the inherited update still needs the boy to
 * exist.
 */
#include "game/Scripts/_Music/Music___PresentPastTrigger.h"

#include "engine/core/Transform.h"

namespace Veskal {

ENGINE_REGISTER(Music___PresentPastTrigger)

float Music___PresentPastTrigger::JudgedHeight(const engine::Transform&) const {
    return transform().position().y;
}

} // namespace Veskal
