#pragma once
// The music zone: the boy's place across it, 0 to 100, goes to "02_field_grave" on the level's music.

#include "engine/core/Reflect.h"
#include "game/levels/2_Field/L2_param_zone.h"

namespace Veskal {

class L2_field_music;

class L2_music_zone : public L2_param_zone {
    ENGINE_COMPONENT(L2_music_zone, L2_param_zone)

    engine::Ref<L2_field_music> muz;
    ENGINE_FIELDS(muz)

protected:
    void Send(float value) override;
};

} // namespace Veskal
