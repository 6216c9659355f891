/*
 * Supplies the two parts the base class leaves open: face playback on its own track, and a
 * completion test that accepts whatever OnComplete has not already filtered out.
 */
#include "game/Scripts/Animation/legacy_BaseAnimationControllerSkeleton_legacy.h"

#include "engine/anim/AnimationState.h"

namespace Veskal {

ENGINE_REGISTER(legacy_BaseAnimationControllerSkeleton_legacy)

void legacy_BaseAnimationControllerSkeleton_legacy::SetFace(const std::string& state) {
    if (engine::anim::AnimationState* anim = animState()) anim->setAnimation(2, state, false);
}

bool legacy_BaseAnimationControllerSkeleton_legacy::CountsCompletion(const engine::anim::TrackEntry&) const {
    return true;
}

} // namespace Veskal
