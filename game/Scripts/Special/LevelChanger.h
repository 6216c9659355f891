#pragma once
// A level exit: a trigger the player walks into; asks the ad gate (outside "2_Field") before the
// level changes.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"

namespace Veskal {

class PlayerController;

class LevelChanger : public engine::Component {
    ENGINE_COMPONENT(LevelChanger, engine::Component)

    bool tried = false;
    engine::Ref<PlayerController> pc;

    void onTriggerEnter(engine::physics::Collider2D& other) override;
    // Plays the door transition and then finishes the level (once).
    void ToNext(bool fromAdsManager);

    // The door transition of the player's camera, then FinishLevel started on `exit`.
    static void LeaveThroughDoor(engine::Component& exit, PlayerController* player, bool fromAdsManager);
    // Waits 0.01 s of game time, freezes play and asks the game controller for the next level.
    static engine::Routine FinishLevel(bool fromAdsManager);
};

} // namespace Veskal
