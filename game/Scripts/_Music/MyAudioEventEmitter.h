#pragma once
// One audio event played when the level initialises or when the player enters the component's
// trigger, optionally again after a pause. It keeps no checkpoint record.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Timer.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace engine::physics {
class Collider2D;
}

namespace Veskal {

class MyAudioEventEmitter : public LevelObject {
    ENGINE_COMPONENT(MyAudioEventEmitter, LevelObject)

    AudioEvent audioEvent;
    bool play_on_awake = false;
    // Replace the event's own 3D distances.
    bool override_dist = false;
    float OverrideMinDistance = 1;
    float OverrideMaxDistance = 10;
    bool canBeRepeated = false;
    // Seconds before the trigger may play it again.
    float reloadTime = 5;
    bool wasPlayed = false;
    Timer timer;
    ENGINE_FIELDS(audioEvent, play_on_awake, override_dist, OverrideMinDistance, OverrideMaxDistance,
                  canBeRepeated, reloadTime)

    // Initialises the event (at the component's position when it is a 3D event) and plays it when
    // play_on_awake is set.
    void Init() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onDestroy() override;

private:
    void playNow();
};

} // namespace Veskal
