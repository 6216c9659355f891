/*
 * Looks the child up through its own transform; when there is none, start does nothing.
 */
#include "game/Scripts/Other/CharStarterBase.h"

#include "engine/core/Transform.h"

namespace Veskal {

ENGINE_REGISTER(CharStarterBase)

void CharStarterBase::start() {
    if (engine::Transform* root = transform().findChild("CharRoot")) root->gameObject().setActive(true);
}

} // namespace Veskal
