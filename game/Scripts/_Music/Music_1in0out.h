#pragma once
// Sets a track parameter to 1 while the boy is inside its trigger and to 0 when he leaves; 0 when the level's
// music initialises.

#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/MusicTrigger.h"

#include <string>

namespace Veskal {

class Music_1in0out : public MusicTrigger {
    ENGINE_COMPONENT(Music_1in0out, MusicTrigger)

    std::string Parameter;
    int Track = 0;
    ENGINE_FIELDS(Parameter, Track)

    void awake() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;

private:
    void set(float value);
};

} // namespace Veskal
