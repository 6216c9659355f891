#pragma once
// A wheeled object whose wheel animation follows its body's horizontal speed: frozen at rest, turning
// clockwise to the right and counter-clockwise to the left at a rate that grows with the speed, and
// taking up a reversed turn from the mirrored phase. Its rolling sound plays while it moves. It keeps
// no checkpoint record.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::physics {
class Body2D;
}

namespace Veskal {

class Cart : public LevelObject {
    ENGINE_COMPONENT(Cart, LevelObject)

    // Wheel animations: turning clockwise, counter-clockwise, and the resting pose.
    std::string animCW;
    std::string animCCW;
    std::string animIdle;
    AudioEvent soundEvent;
    engine::Ref<engine::physics::Body2D> rb;
    engine::Ref<engine::anim::SkeletonAnimation> skelAnim;
    ENGINE_FIELDS(animCW, animCCW, animIdle, soundEvent, rb, skelAnim)

    using State = void (Cart::*)();
    State currentState = nullptr;

    // The resting pose, frozen, on track 0; the sound at the body; Idle without its entry step.
    void Init() override;
    void update() override;
    void onDisable() override;

    // The states: entering one installs it; each later run looks at the velocity.
    void Idle();
    void MoveRight();
    void MoveLeft();

private:
    bool Enter(State s);
    // The entry of a move: `anim` loops on track 0 from the phase the wheels show now, mirrored when
    // they showed another animation.
    void StartTurning(const std::string& anim);
    // Each run of a move: the wheels turn with the speed; `stops` says when to rest.
    void Turn(bool stops);
    float VelocityX() const;
};

} // namespace Veskal
