#pragma once
// The older skeleton controller, kept for the objects that carry it: the request model of
// BaseAnimationControllerSkeleton without the visibility callback, the renderer cache, the face queue,
// SetBehindPlayer and AllowNextPls; every completion of a track-0 entry counts while a counted state runs.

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

class legacy_BaseAnimationControllerSkeleton_legacy : public engine::Component, public AnimationController {
    ENGINE_COMPONENT(legacy_BaseAnimationControllerSkeleton_legacy, engine::Component)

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
    // Starts `state` on track 0 now (looping when _playTimes is -1) and locks the controller.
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
    // Plays the face animation once on track 2; nothing empties the track afterwards.
    void SetFace(const std::string& state);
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
    // The skeleton component; null when missing.
    engine::anim::SkeletonAnimation* skeleton() const;

private:
    engine::anim::AnimationState* animState() const;
    engine::anim::SkeletonAnimation* meshRenderer() const;
    void OnComplete(engine::anim::TrackEntry& entry);
    void FinishCounted();
};

} // namespace Veskal
