#pragma once
// The house's trigger: the boy (tag "Player", any case) entering it switches the music's mix to the
// room's snapshot, leaving it back to the field's.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class L2_field_music;

class L2_house_snapshot : public engine::Component {
    ENGINE_COMPONENT(L2_house_snapshot, engine::Component)

    engine::Ref<L2_field_music> muz;
    ENGINE_FIELDS(muz)

    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;

private:
    void Tell(const engine::physics::Collider2D& other, bool inside);
};

} // namespace Veskal
