/*
 * These helpers keep no state of their own; they read or change track 0 of the animation state
 * passed in, and each accepts a null one.
 */
#include "game/Scripts/Animation/SkeletonTrack.h"

#include "engine/anim/AnimationState.h"

namespace Veskal {

void SkeletonTrack::Start(engine::anim::AnimationState* state, const std::string& name, bool loop,
                          float trackTime) {
    if (!state || name.empty() || name == None) return;
    if (engine::anim::TrackEntry* entry = state->setAnimation(0, name, loop)) entry->setTrackTime(trackTime);
}

float SkeletonTrack::LampTime(const engine::anim::AnimationState* state, bool controlsPlayer,
                              const std::string& current, const std::string& next) {
    if (!controlsPlayer || !state || current.empty() || next.empty()) return 0;
    const engine::anim::Animation* from = state->data().findAnimation(current);
    const engine::anim::Animation* to = state->data().findAnimation(next);
    const engine::anim::TrackEntry* entry = state->current(0);
    if (!from || !to || !entry) return 0;
    // Going from "walk" to "walk_light" 0.4 s into the animation starts the new one at 0.4 s;
    // going from "walk" to "run" starts at 0.
    const bool variant = to->name == from->name + "_light" || to->name + "_light" == from->name;
    return variant ? entry->animationTime() : 0;
}

bool SkeletonTrack::NothingToComplete(const engine::anim::AnimationState* state) {
    const engine::anim::TrackEntry* entry = state ? state->current(0) : nullptr;
    // A looping entry completes once per round, so it counts as having something to complete even
    // after its first round.
    return !entry || entry->isEmptyAnimation() || (!entry->loop && entry->isComplete());
}

} // namespace Veskal
