#pragma once
// Where 3D events are heard from. In every audio step, before the instances advance, the audio system
// puts its listener at the object of the first AudioListener in lookup order that is enabled on an
// active object: its world position, its up axis, and as velocity its movement since the last audio
// step (zero in the step a listener takes over, so a change of listener is no jump in speed). With none
// the listener stays where it was last put.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine::audio {

class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener, Component)

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine::audio
