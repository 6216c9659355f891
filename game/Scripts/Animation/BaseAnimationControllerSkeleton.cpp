#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Animation/SkeletonTrack.h"

namespace Veskal {

ENGINE_REGISTER(BaseAnimationControllerSkeleton)

using engine::anim::AnimationState;
using engine::anim::SkeletonAnimation;
using engine::anim::TrackEntry;

void BaseAnimationControllerSkeleton::awake() {
    if (!armatureObject)
        if (engine::Transform* child = transform().getChild(0)) armatureObject = &child->gameObject();
    if (!skelAnim)
        if (engine::GameObject* armature = armatureObject.get())
            skelAnim = armature->getComponent<SkeletonAnimation>();
}

void BaseAnimationControllerSkeleton::start() {
    if (AnimationState* state = animState())
        state->onComplete.add(this, &BaseAnimationControllerSkeleton::OnComplete);
    whenNextChange = engine::Time::time();
}

void BaseAnimationControllerSkeleton::update() {
    if (waitingEnd) return;
    const float now = engine::Time::time();
    if (!(now > whenNextChange) || nextState.empty()) return;
    const bool looping = playTimes == -1;
    // A counted request always starts, even for the state that loops now: it is a new play.
    if (looping && nextState == currentState) return;

    AnimationState* state = animState();
    SkeletonTrack::Start(state, nextState, looping,
                         SkeletonTrack::LampTime(state, controlsPlayer, currentState, nextState));
    currentState = nextState;
    if (looping) {
        nextState.clear();
        whenNextChange = now + blendTime + 0.1f;
        return;
    }
    waitingEnd = true;
    currentPlayTimes = playTimes;
    // Whatever plays on track 0 is counted for "<None>"; with nothing there no completion would come.
    if (currentState == SkeletonTrack::None && SkeletonTrack::NothingToComplete(state)) FinishCounted();
}

void BaseAnimationControllerSkeleton::OnComplete(TrackEntry& entry) {
    if (entry.trackIndex() != 0 || entry.isEmptyAnimation()) return;
    AnimationState* state = animState();
    // Only the entry now shown counts: one mixing out (even of the same animation) is done with.
    if (!state || state->current(0) != &entry || !waitingEnd) return;
    if (--currentPlayTimes > 0) {
        if (currentState.empty())
            state->setEmptyAnimation(0, 0);
        else
            SkeletonTrack::Start(state, currentState, false, 0);
        return;
    }
    FinishCounted();
}

void BaseAnimationControllerSkeleton::FinishCounted() {
    waitingEnd = false;
    if (AnimationState* state = animState()) {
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
    whenNextChange = engine::Time::time();
    canChange = true;
    if (AfterAllFunc) {
        auto func = std::move(AfterAllFunc);
        AfterAllFunc = nullptr;
        func();
    }
}

void BaseAnimationControllerSkeleton::SetState(const std::string& state) {
    if (waitingEnd || !canChange) return;
    nextState = state;
    AfterAllFunc = nullptr;
    playTimes = -1;
}

void BaseAnimationControllerSkeleton::SetState(const std::string& state, int _playTimes,
                                               const std::string& _endState, std::function<void()> func) {
    if (waitingEnd) return;
    nextState = state;
    playTimes = _playTimes;
    endState = _endState;
    AfterAllFunc = std::move(func);
    canChange = false;
}

void BaseAnimationControllerSkeleton::OverrideCurrent(const std::string& state, int _playTimes,
                                                      const std::string& _endState,
                                                      std::function<void()> func) {
    AnimationState* anim = animState();
    SkeletonTrack::Start(anim, state, _playTimes == -1, 0);
    endState = _endState;
    currentState = nextState = state;
    playTimes = currentPlayTimes = _playTimes;
    AfterAllFunc = std::move(func);
    canChange = false;
    waitingEnd = _playTimes != -1;
    if (waitingEnd && state == SkeletonTrack::None && SkeletonTrack::NothingToComplete(anim)) FinishCounted();
}

void BaseAnimationControllerSkeleton::AllowNextPls() {
    if (waitingEnd) {
        // Abandoned for good: left as the next state it would start again, since counted requests
        // always start.
        nextState.clear();
        playTimes = -1;
        AfterAllFunc = nullptr;
    }
    canChange = true;
    waitingEnd = false;
}

void BaseAnimationControllerSkeleton::SetDir(Direction newDir) {
    if (newDir == currentDir) return;
    currentDir = newDir;
    if (SkeletonAnimation* skel = skelAnim.get())
        if (engine::anim::Skeleton* s = skel->skeleton()) s->setFlipX(newDir == Direction::Right);
}

void BaseAnimationControllerSkeleton::SetVisible(bool visible) {
    if (!armatureObject) return;
    onVisChange.invoke(visible);
    if (SkeletonAnimation* mesh = meshRenderer()) mesh->renderer.enabled = visible;
}

bool BaseAnimationControllerSkeleton::isVisible() {
    SkeletonAnimation* mesh = meshRenderer();
    return mesh && mesh->renderer.enabled;
}

void BaseAnimationControllerSkeleton::SetLayer(int layer) {
    if (SkeletonAnimation* mesh = meshRenderer()) mesh->renderer.sortingOrder = layer;
}

void BaseAnimationControllerSkeleton::SetBehindPlayer(bool behind) {
    if (engine::GameObject* armature = armatureObject.get()) armature->setLayer(behind ? 12 : 11);
}

void BaseAnimationControllerSkeleton::SetFace(const std::string& state) {
    AnimationState* anim = animState();
    const engine::anim::Animation* face = anim ? anim->data().findAnimation(state) : nullptr;
    if (!face) return;
    anim->setAnimation(2, state, false);
    anim->addEmptyAnimation(2, 0, face->duration);
}

void BaseAnimationControllerSkeleton::StopFace() {
    if (AnimationState* anim = animState()) anim->setEmptyAnimation(2, 0);
}

void BaseAnimationControllerSkeleton::Clear() {
    if (AnimationState* anim = animState()) anim->clearTrack(0);
}

float BaseAnimationControllerSkeleton::GetTime() const {
    const AnimationState* anim = animState();
    const TrackEntry* entry = anim ? anim->current(0) : nullptr;
    return entry ? entry->trackTime() : 0;
}

void BaseAnimationControllerSkeleton::SetTime(float time) {
    AnimationState* anim = animState();
    if (TrackEntry* entry = anim ? anim->current(0) : nullptr) entry->setTrackTime(time);
}

void BaseAnimationControllerSkeleton::SetSpeed(float speed) {
    AnimationState* anim = animState();
    if (TrackEntry* entry = anim ? anim->current(0) : nullptr) entry->timeScale = speed;
}

void BaseAnimationControllerSkeleton::InvertLooped() {
    AnimationState* anim = animState();
    if (TrackEntry* entry = anim ? anim->current(0) : nullptr)
        entry->setTrackTime(entry->duration() - entry->animationTime());
}

void BaseAnimationControllerSkeleton::snap() {
    if (SkeletonAnimation* skel = skelAnim.get()) skel->applyNow();
}

void BaseAnimationControllerSkeleton::UpdateAnim() {
    if (SkeletonAnimation* skel = skelAnim.get()) skel->advance(0);
}

SkeletonAnimation* BaseAnimationControllerSkeleton::skeleton() const {
    return skelAnim.get();
}

AnimationState* BaseAnimationControllerSkeleton::animState() const {
    SkeletonAnimation* skel = skelAnim.get();
    return skel ? skel->state() : nullptr;
}

SkeletonAnimation* BaseAnimationControllerSkeleton::meshRenderer() {
    if (!_meshRenderer)
        if (engine::Transform* child = transform().getChild(0))
            _meshRenderer = child->gameObject().getComponent<SkeletonAnimation>();
    return _meshRenderer.get();
}

} // namespace Veskal
