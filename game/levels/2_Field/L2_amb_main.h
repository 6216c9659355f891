#pragma once
// The level's ambience: it starts on the first frame a sound manager is in the scene, and its
// "house" parameter follows the ambience zone.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace Veskal {

class SoundManager;

class L2_amb_main : public engine::Component {
    ENGINE_COMPONENT(L2_amb_main, engine::Component)

    AudioEvent audioEvent;
    // The scene's sound manager once found.
    engine::Ref<SoundManager> sm;
    ENGINE_FIELDS(audioEvent)

    void awake() override;
    void update() override;
    // "house" = p on the ambience.
    void SetParam(float p);
};

} // namespace Veskal
