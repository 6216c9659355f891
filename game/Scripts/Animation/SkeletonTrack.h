#pragma once
// What both skeleton controllers do on track 0 of a skeleton's animation state: starting a state
// (with the names that mean "no animation"), the start time that keeps a lamp variant in step, and
// whether anything there can still complete.

#include <string>

namespace engine::anim {
class AnimationState;
}

namespace Veskal {

class SkeletonTrack {
public:
    // A request that changes nothing on track 0, or an end state that clears it.
    static constexpr const char* None = "<None>";

    // Starts the animation on track 0 at that track time; nothing for "<None>", an empty name or a
    // missing state (an unknown name is refused by the runtime with a warning).
    static void Start(engine::anim::AnimationState* state, const std::string& name, bool loop,
                      float trackTime);
    // The track time at which `next` starts after `current`: the animation time of the entry on
    // track 0 when one is the other's "_light" variant and the player is controlled; 0 otherwise,
    // and 0 whenever either animation or the entry is missing.
    static float LampTime(const engine::anim::AnimationState* state, bool controlsPlayer,
                          const std::string& current, const std::string& next);
    // True when no entry on track 0 will complete again: none, the empty animation, or a single
    // play that has already ended and holds its last pose.
    static bool NothingToComplete(const engine::anim::AnimationState* state);
};

} // namespace Veskal
