#pragma once
// A large object on a rail that the boy pushes and pulls: using it walks him to the margin, where he
// takes hold; the stick then moves the rail follower forward or back, with his push or pull pose, until
// an interact press lets go. A forced return from the past (the game manager's onTPBack) lets go too,
// freeing the boy before the return moves him, and so does a boy who is not in the barrel's time layer
// when he takes hold.

#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>

namespace engine::physics {
class Body2D;
}

namespace Veskal {

class BaseAnimationControllerSkeleton;
class PlayerController;
class RailFollower;

class Barrel : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(Barrel, LevelObject)

    // The rolling sound.
    AudioEvent soundEvent;
    // Where the boy stands to push; he follows it while pushing.
    engine::Ref<engine::Transform> leftMargin;
    // The barrel's rail follower and body; the object's own when data leaves them empty.
    engine::Ref<RailFollower> rf;
    engine::Ref<engine::physics::Body2D> rb;
    // The boy is pushing.
    bool inContact = false;
    // The boy while he uses the barrel; empty otherwise.
    engine::Ref<PlayerController> pc;
    // The last movement was a push.
    bool lasttimepush = true;
    // The boy stands at the left margin.
    bool left = false;
    // The rolling sound was initialised.
    bool init = false;
    int layer = 0;
    bool ready = true;
    // The barrel's picture, moved in front of the boy while he pushes; optional.
    engine::Ref<engine::GameObject> visual;
    ENGINE_FIELDS(soundEvent, leftMargin, rf, rb, layer, ready, visual)

    void awake() override;
    void update() override;
    void onDestroy() override;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    void InteractWith(ICharacterController* charController) override;
    // Lets go: the boy is freed first, then the picture goes behind him, the rail stops, the sound
    // fades, and the barrel is ready again 1 s later. Nothing when the boy is not using it.
    void SetFree();
    // The forced return from the past: lets go as SetFree does.
    void OnTPBack();

    // Loops `pose` on the front skeleton's track 0 now: from the current track time when keepTime is set
    // (nothing then when it already shows), else from 0. The poses are the no-lamp variants themselves,
    // so they go to the skeleton as they are (the boy's SetAnim would add "_nolamp" once more); the
    // controller is told the pose shows, so the boy's own next request takes over from it.
    static void ShowPose(BaseAnimationControllerSkeleton& front, const std::string& pose, bool keepTime);
    // One frame of a held boy moving his load along the rail by the stick: he faces by `left`, his push
    // or pull pose keeps its time when it changes, plays while the rail moves and freezes at its end or
    // with the stick at rest (the rail then stops). Shared by the rail objects the boy pushes.
    static void Steer(PlayerController& boy, RailFollower* rail, bool left, bool& lasttimepush);

private:
    // The boy has reached the margin: he takes hold.
    void Arrived();
    engine::Routine TakeHold();
    engine::Routine ReadyAgain();
    // The push state of the held boy, each frame.
    void Push();
    // Hands the boy back and forgets him, the pending walk, the hold and the forced-return listening.
    void Release(PlayerController& boy);

    engine::RoutineHandle hold_;
};

} // namespace Veskal
