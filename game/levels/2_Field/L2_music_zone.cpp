/*
 * Each value from the base zone goes to the linked music, or nowhere without one.
 */
#include "game/levels/2_Field/L2_music_zone.h"

#include "game/levels/2_Field/L2_field_music.h"

namespace Veskal {

ENGINE_REGISTER(L2_music_zone)

void L2_music_zone::Send(float value) {
    if (L2_field_music* receiver = muz.get()) receiver->SetParam(value);
}

} // namespace Veskal
