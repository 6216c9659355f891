#pragma once
// A hint picture that fades like Helper but never changes its sprite.

#include "game/Scripts/Other/Helper.h"

namespace Veskal {

class Helper_Image : public Helper {
    ENGINE_COMPONENT(Helper_Image, Helper)

protected:
    bool SwitchesSprites() const override { return false; }
};

} // namespace Veskal
