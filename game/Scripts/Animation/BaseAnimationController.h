#pragma once
// The animation controller over the armature runtime on the object's first child: the request model
// of the skeleton controllers, blending by fade-in and polling the player for the end of a counted
// state. Empty state names stand for "no state".

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Animation/AnimationController.h"

#include <functional>
#include <string>

namespace Veskal {

class BaseAnimationController : public engine::Component, public AnimationController {
    ENGINE_COMPONENT(BaseAnimationController, engine::Component)

    // Part of the minimum interval between two looping changes, and the fade-in time.
    float blendTime = 0.1f;
    engine::Ref<engine::GameObject> armatureObject;
    engine::Ref<engine::anim::ArmatureAnimation> armature;
    std::string currentState = "idle";
    Direction currentDir = Direction::Left;
    std::string nextState;
    float whenNextChange = 0;
    int playTimes = -1;
    bool waitingEnd = false;
    std::function<void()> AfterAllFunc;
    std::string endState = "idle";
    bool canChange = true;
    ENGINE_FIELDS(blendTime, armatureObject, armature, currentState, currentDir, nextState, whenNextChange,
                  playTimes, waitingEnd, endState, canChange)

    // Takes child 0 unless data set it.
    void awake() override;
    // Finds the armature of child 0; looping changes are allowed from now on.
    void start() override;
    // Ends a counted state once the player reports it completed, else fades in the requested state.
    void update() override;

    // Looping request; refused while a counted state runs or the controller is locked.
    void SetState(const std::string& state) override;
    // Counted request; refused while a counted state runs, replaces a counted request not yet started.
    void SetState(const std::string& state, int _playTimes, const std::string& _endState,
                  std::function<void()> func) override;
    // Flips the armature when the direction changes; ignored while a counted state runs.
    void SetDir(Direction dir) override;
    // Activates or deactivates child 0.
    void SetVisible(bool visible) override;
    // The armature's animation player; null when missing.
    engine::anim::ArmaturePlayer* player() const;

private:
    // The counted state has completed: end state faded in once, reset, then the callback.
    void FinishCounted();
};

} // namespace Veskal
