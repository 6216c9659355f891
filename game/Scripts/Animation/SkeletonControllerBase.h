#pragma once
// What both skeleton controllers share, over the skeletal runtime on the object's first child: the
// request model on track 0 (looping and counted states, at most one looping change per blendTime +
// 0.1 s, end states and callbacks, lamp-time keeping for the player's skeletons), facing, the mesh's
// visibility and sorting order, and track access. The controllers differ in which completions count,
// how they find the mesh and what showing or hiding also does; the face track is their own.
//
// An empty state name stands for "no state" (after a reset, or nothing requested). "<None>" as a
// request changes nothing on track 0; as an end state it clears track 0 and the last pose holds.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Animation/AnimationController.h"

#include <functional>
#include <string>

namespace engine::anim {
class TrackEntry;
}

namespace Veskal {

class SkeletonControllerBase : public engine::Component, public AnimationController {
    ENGINE_COMPONENT(SkeletonControllerBase, engine::Component)

    bool controlsPlayer = false;
    float blendTime = 0.1f;
    engine::Ref<engine::GameObject> armatureObject;
    engine::Ref<engine::anim::SkeletonAnimation> skelAnim;
    std::string currentState = "idle";
    Direction currentDir = Direction::Left;
    std::string nextState;
    float whenNextChange = 0;
    int playTimes = -1;
    int currentPlayTimes = -1;
    bool waitingEnd = false;
    std::function<void()> AfterAllFunc;
    std::string endState = "idle";
    bool canChange = true;
    ENGINE_FIELDS(controlsPlayer, blendTime, armatureObject, skelAnim, currentState, currentDir, nextState,
                  whenNextChange, playTimes, currentPlayTimes, waitingEnd, endState, canChange)

    // Takes child 0 and its skeleton unless data set them.
    void awake() override;
    // Listens to the skeleton's completions; looping changes are allowed from now on.
    void start() override;
    // Starts the requested state when the controller is free and the interval has passed.
    void update() override;

    // Looping request; refused while a counted state runs or the controller is locked.
    void SetState(const std::string& state) override;
    // Counted request; refused while a counted state runs, replaces a counted request not yet started.
    void SetState(const std::string& state, int _playTimes, const std::string& _endState,
                  std::function<void()> func) override;
    // Starts `state` on track 0 now (looping when _playTimes is -1) and locks the controller;
    // an earlier callback is dropped.
    void OverrideCurrent(const std::string& state, int _playTimes, const std::string& _endState,
                         std::function<void()> func);
    // Flips the skeleton when the direction changes (skeletons face left unflipped).
    void SetDir(Direction newDir) override;
    // Shows or hides child 0's mesh; nothing without armatureObject.
    void SetVisible(bool visible) override;
    // Whether child 0's mesh is shown.
    bool isVisible() const;
    // Sets the sorting order of child 0's mesh.
    void SetLayer(int layer);
    // Empties track 2 at once.
    void StopFace();
    // Clears track 0; the last pose holds and the controller's fields are untouched.
    void Clear();
    // Track time of the entry on track 0 (0 without one), and its setter.
    float GetTime() const;
    void SetTime(float time);
    // Time scale of the entry on track 0, if there is one.
    void SetSpeed(float speed);
    // Moves the entry on track 0 to the mirrored point of its loop.
    void InvertLooped();
    // Applies the animation state to the skeleton now.
    void snap();
    // Advances the skeleton by zero seconds, so that a change shows in this frame.
    void UpdateAnim();
    // The skeleton component (skins, setup pose, bones); null when missing.
    engine::anim::SkeletonAnimation* skeleton() const;

protected:
    // The skeleton's animation state; null without a skeleton.
    engine::anim::AnimationState* animState() const;
    // The skeleton component whose mesh settings draw child 0; by default looked up on each call.
    virtual engine::anim::SkeletonAnimation* meshRenderer() const;
    // Runs in SetVisible once armatureObject is known to exist, before the mesh changes.
    virtual void OnSetVisible(bool visible);
    // Whether this completion of a track-0 entry (not the empty animation) counts a play of the
    // running counted state.
    virtual bool CountsCompletion(const engine::anim::TrackEntry& entry) const = 0;

private:
    void OnComplete(engine::anim::TrackEntry& entry);
    // The last play of a counted state is over: end state, reset, then the callback.
    void FinishCounted();
};

} // namespace Veskal
