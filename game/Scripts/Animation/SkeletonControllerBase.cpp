/*
 * Requests are only stored by the SetState methods; update starts them on track 0 once the change
 * interval has passed. A looping request is finished with at that point, while a counted one sets
 * waitingEnd and from then on is driven by the skeleton's completion events. OnComplete counts the
 * plays down and restarts the animation, and FinishCounted handles the end state, resets the
 * fields and runs the callback last. Two locks keep requests apart: waitingEnd blocks update and
 * both SetState overloads, canChange blocks looping requests only. OverrideCurrent passes over
 * both locks and the interval.
 */
#include "game/Scripts/Animation/SkeletonControllerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Animation/SkeletonTrack.h"

namespace Veskal {

ENGINE_REGISTER(SkeletonControllerBase)

using engine::anim::AnimationState;
using engine::anim::SkeletonAnimation;
using engine::anim::TrackEntry;

void SkeletonControllerBase::awake() {
    if (!armatureObject)
        if (engine::Transform* child = transform().getChild(0)) armatureObject = &child->gameObject();
    // Looked up on armatureObject, so that reference has to be settled first, whether it came from
    // data or from child 0.
    if (!skelAnim)
        if (engine::GameObject* armature = armatureObject.get())
            skelAnim = armature->getComponent<SkeletonAnimation>();
}

void SkeletonControllerBase::start() {
    if (AnimationState* state = animState()) state->onComplete.add(this, &SkeletonControllerBase::OnComplete);
    whenNextChange = engine::Time::time();
}

void SkeletonControllerBase::update() {
    if (waitingEnd) return;
    const float now = engine::Time::time();
    // The comparison is strict: with whenNextChange at 2.0, an update at exactly 2.0 still waits.
    // Counted requests obey the interval too, and the request stays stored until a later update
    // takes it.
    if (!(now > whenNextChange) || nextState.empty()) return;
    const bool looping = playTimes == -1;
    // A counted request always starts, even for the state that loops now: it is a new play.
    if (looping && nextState == currentState) return;

    AnimationState* state = animState();
    // LampTime reads the old entry's time and the old state name, so it must be evaluated before
    // Start replaces the entry and before currentState is overwritten.
    SkeletonTrack::Start(state, nextState, looping,
                         SkeletonTrack::LampTime(state, controlsPlayer, currentState, nextState));
    currentState = nextState;
    // Emptying nextState marks the request as consumed. With blendTime 0.1, a change made at 5.0
    // lets the next one start only after 5.2.
    if (looping) {
        nextState.clear();
        whenNextChange = now + blendTime + 0.1f;
        return;
    }
    waitingEnd = true;
    // The countdown works on a copy, while playTimes keeps the requested number until
    // FinishCounted resets it.
    currentPlayTimes = playTimes;
    // Whatever plays on track 0 is counted for "<None>"; with nothing there no completion would come.
    if (currentState == SkeletonTrack::None && SkeletonTrack::NothingToComplete(state)) FinishCounted();
}

void SkeletonControllerBase::OnComplete(TrackEntry& entry) {
    // Face animations on track 2 and the completions of loops or end states arrive here as well;
    // they must not use up a play of the counted state.
    if (entry.trackIndex() != 0 || entry.isEmptyAnimation() || !waitingEnd || !CountsCompletion(entry))
        return;
    // With two plays, the first completion leaves 1 and restarts the animation, the second leaves
    // 0 and finishes. A request for 0 plays also finishes at its first completion.
    if (--currentPlayTimes > 0) {
        AnimationState* state = animState();
        if (state) {
            if (currentState.empty())
                state->setEmptyAnimation(0, 0);
            else
                SkeletonTrack::Start(state, currentState, false, 0);
        }
        // Restarting "<None>" starts nothing: a single play that has just ended completes no more.
        if (currentState != SkeletonTrack::None || !SkeletonTrack::NothingToComplete(state)) return;
    }
    FinishCounted();
}

void SkeletonControllerBase::FinishCounted() {
    waitingEnd = false;
    if (AnimationState* state = animState()) {
        // The end state is played once, not looped. Because currentState is emptied below, a later
        // looping request for that same name is started instead of being taken as already running.
        if (!endState.empty() && endState != SkeletonTrack::None) {
            SkeletonTrack::Start(state, endState, false, 0);
        } else {
            // The completion comes before this update's pose is applied: apply it, so that the
            // pose that holds is the counted animation's last one, not the frame before.
            skelAnim->applyNow();
            state->clearTrack(0);
        }
    }
    currentState.clear();
    nextState.clear();
    playTimes = -1;
    // No blend interval is added here, so a request made in the callback can start at the first
    // update with a later time.
    whenNextChange = engine::Time::time();
    canChange = true;
    if (AfterAllFunc) {
        // The fields are reset and the function is moved out before it runs, so a callback may
        // itself request a new counted state: its request is accepted and its own callback is not
        // wiped afterwards.
        auto func = std::move(AfterAllFunc);
        AfterAllFunc = nullptr;
        func();
    }
}

void SkeletonControllerBase::SetState(const std::string& state) {
    // A refused request is dropped, not queued. Among accepted ones the last before the next start
    // wins.
    if (waitingEnd || !canChange) return;
    nextState = state;
    AfterAllFunc = nullptr;
    playTimes = -1;
}

void SkeletonControllerBase::SetState(const std::string& state, int _playTimes, const std::string& _endState,
                                      std::function<void()> func) {
    if (waitingEnd) return;
    nextState = state;
    playTimes = _playTimes;
    endState = _endState;
    AfterAllFunc = std::move(func);
    // Locking now, before update has started the state, keeps a looping request from replacing it
    // in between. With _playTimes -1 the state loops and this lock remains, since no completion is
    // counted for it.
    canChange = false;
}

void SkeletonControllerBase::OverrideCurrent(const std::string& state, int _playTimes,
                                             const std::string& _endState, std::function<void()> func) {
    AnimationState* anim = animState();
    SkeletonTrack::Start(anim, state, _playTimes == -1, 0);
    endState = _endState;
    // Both names are set alike so that update sees a looping override as already running and does
    // not restart it.
    currentState = nextState = state;
    playTimes = currentPlayTimes = _playTimes;
    AfterAllFunc = std::move(func);
    canChange = false;
    waitingEnd = _playTimes != -1;
    // In this case the reset and the callback happen before OverrideCurrent returns.
    if (waitingEnd && state == SkeletonTrack::None && SkeletonTrack::NothingToComplete(anim)) FinishCounted();
}

void SkeletonControllerBase::SetDir(Direction newDir) {
    if (newDir == currentDir) return;
    currentDir = newDir;
    if (SkeletonAnimation* skel = skelAnim.get())
        if (engine::anim::Skeleton* s = skel->skeleton()) s->setFlipX(newDir == Direction::Right);
}

void SkeletonControllerBase::SetVisible(bool visible) {
    if (!armatureObject) return;
    // The hook runs even when the mesh is missing or already has the requested visibility.
    OnSetVisible(visible);
    if (SkeletonAnimation* mesh = meshRenderer()) mesh->renderer.enabled = visible;
}

bool SkeletonControllerBase::isVisible() const {
    const SkeletonAnimation* mesh = meshRenderer();
    return mesh && mesh->renderer.enabled;
}

void SkeletonControllerBase::SetLayer(int layer) {
    if (SkeletonAnimation* mesh = meshRenderer()) mesh->renderer.sortingOrder = layer;
}

void SkeletonControllerBase::StopFace() {
    if (AnimationState* anim = animState()) anim->setEmptyAnimation(2, 0);
}

void SkeletonControllerBase::Clear() {
    if (AnimationState* anim = animState()) anim->clearTrack(0);
}

float SkeletonControllerBase::GetTime() const {
    const AnimationState* anim = animState();
    const TrackEntry* entry = anim ? anim->current(0) : nullptr;
    return entry ? entry->trackTime() : 0;
}

void SkeletonControllerBase::SetTime(float time) {
    AnimationState* anim = animState();
    if (TrackEntry* entry = anim ? anim->current(0) : nullptr) entry->setTrackTime(time);
}

void SkeletonControllerBase::SetSpeed(float speed) {
    AnimationState* anim = animState();
    if (TrackEntry* entry = anim ? anim->current(0) : nullptr) entry->timeScale = speed;
}

void SkeletonControllerBase::InvertLooped() {
    AnimationState* anim = animState();
    // At 0.5 s into a 2 s animation the track time becomes 1.5 s. Loops already played are dropped
    // from the track time.
    if (TrackEntry* entry = anim ? anim->current(0) : nullptr)
        entry->setTrackTime(entry->duration() - entry->animationTime());
}

void SkeletonControllerBase::snap() {
    if (SkeletonAnimation* skel = skelAnim.get()) skel->applyNow();
}

void SkeletonControllerBase::UpdateAnim() {
    if (SkeletonAnimation* skel = skelAnim.get()) skel->advance(0);
}

SkeletonAnimation* SkeletonControllerBase::skeleton() const { return skelAnim.get(); }

AnimationState* SkeletonControllerBase::animState() const {
    SkeletonAnimation* skel = skelAnim.get();
    return skel ? skel->state() : nullptr;
}

SkeletonAnimation* SkeletonControllerBase::meshRenderer() const {
    // This follows child 0 even when data points armatureObject at another object.
    engine::Transform* child = transform().getChild(0);
    return child ? child->gameObject().getComponent<SkeletonAnimation>() : nullptr;
}

void SkeletonControllerBase::OnSetVisible(bool) {}

} // namespace Veskal
