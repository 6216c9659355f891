#pragma once
// The ambience zone: the boy's place across it, 0 to 100, goes to "house" on the level's ambience.

#include "engine/core/Reflect.h"
#include "game/levels/2_Field/L2_param_zone.h"

namespace Veskal {

class L2_amb_main;

class L2_amb_main_param : public L2_param_zone {
    ENGINE_COMPONENT(L2_amb_main_param, L2_param_zone)

    engine::Ref<L2_amb_main> muz;
    ENGINE_FIELDS(muz)

protected:
    void Send(float value) override;
};

} // namespace Veskal
