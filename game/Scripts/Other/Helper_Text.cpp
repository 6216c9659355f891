/*
 * Copies the alpha alone, and does nothing unless both references are set.
 */
#include "game/Scripts/Other/Helper_Text.h"

namespace Veskal {

ENGINE_REGISTER(Helper_Text)

void Helper_Text::lateUpdate() {
    if (ren && tex) tex->color.a = ren->color().a;
}

} // namespace Veskal
