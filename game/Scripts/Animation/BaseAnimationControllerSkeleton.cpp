/*
 * Adds face animations, layer switching and an early release from counted states to the skeleton
 * controller. Faces play on track 2 while completions are counted on track 0, so the two do not
 * disturb each other.
 */
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"

#include "engine/anim/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Veskal {

ENGINE_REGISTER(BaseAnimationControllerSkeleton)

using engine::anim::AnimationState;
using engine::anim::SkeletonAnimation;
using engine::anim::TrackEntry;

void BaseAnimationControllerSkeleton::AllowNextPls() {
    if (waitingEnd) {
        // Abandoned for good: left as the next state it would start again, since counted requests
        // always start.
        nextState.clear();
        playTimes = -1;
        AfterAllFunc = nullptr;
    }
    // If a counted request has not started yet, only the lock is lifted and the request stays.
    canChange = true;
    waitingEnd = false;
}

void BaseAnimationControllerSkeleton::SetBehindPlayer(bool behind) {
    if (engine::GameObject* armature = armatureObject.get()) armature->setLayer(behind ? 12 : 11);
}

void BaseAnimationControllerSkeleton::SetFace(const std::string& state) {
    AnimationState* anim = animState();
    const engine::anim::Animation* face = anim ? anim->data().findAnimation(state) : nullptr;
    // An unknown name leaves the face now playing untouched.
    if (!face) return;
    anim->setAnimation(2, state, false);
    anim->addEmptyAnimation(2, 0, face->duration);
}

SkeletonAnimation* BaseAnimationControllerSkeleton::meshRenderer() const {
    // The lookup is repeated until it finds a renderer, then the cached one is used.
    if (!_meshRenderer) _meshRenderer = SkeletonControllerBase::meshRenderer();
    return _meshRenderer.get();
}

void BaseAnimationControllerSkeleton::OnSetVisible(bool visible) { onVisChange.invoke(visible); }

bool BaseAnimationControllerSkeleton::CountsCompletion(const TrackEntry& entry) const {
    const AnimationState* state = animState();
    // Compares addresses, so only the entry now current on track 0 counts, not one already
    // replaced.
    return state && state->current(0) == &entry;
}

} // namespace Veskal
