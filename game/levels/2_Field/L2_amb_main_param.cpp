/*
 * Each value the base zone works out goes straight on; without a linked ambience it is dropped.
 */
#include "game/levels/2_Field/L2_amb_main_param.h"

#include "game/levels/2_Field/L2_amb_main.h"

namespace Veskal {

ENGINE_REGISTER(L2_amb_main_param)

void L2_amb_main_param::Send(float value) {
    if (L2_amb_main* receiver = muz.get()) receiver->SetParam(value);
}

} // namespace Veskal
