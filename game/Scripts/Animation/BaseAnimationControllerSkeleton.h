#pragma once
// The main animation controller, over the skeletal runtime on the object's first child: the request
// model of SkeletonControllerBase, where a completion counts only while track 0 still shows the
// completed entry, plus a face track (2) for lip animation that empties itself, a visibility
// callback, a cached renderer, and the operations that unlock the controller and move the skeleton
// behind the player.

#include "engine/anim/SkeletonAnimation.h"
#include "game/Scripts/Animation/SkeletonControllerBase.h"
#include "game/Scripts/Animation/VisChangeCallback.h"

#include <string>

namespace Veskal {

class BaseAnimationControllerSkeleton : public SkeletonControllerBase {
    ENGINE_COMPONENT(BaseAnimationControllerSkeleton, SkeletonControllerBase)

    VisChangeCallback onVisChange;
    // The skeleton component whose mesh settings draw child 0; found on first use.
    mutable engine::Ref<engine::anim::SkeletonAnimation> _meshRenderer;

    // Unlocks the controller; a running counted state is abandoned and its callback never runs.
    void AllowNextPls();
    // Puts armatureObject on layer 12 (behind the player) or 11 (in front).
    void SetBehindPlayer(bool behind);
    // Plays the face animation once on track 2 and empties the track after its duration; nothing when
    // the skeleton has no such animation.
    void SetFace(const std::string& state);

protected:
    engine::anim::SkeletonAnimation* meshRenderer() const override;
    // Raises onVisChange before the mesh is shown or hidden.
    void OnSetVisible(bool visible) override;
    // Only the entry now shown counts: one mixing out (even of the same animation) is done with.
    bool CountsCompletion(const engine::anim::TrackEntry& entry) const override;
};

} // namespace Veskal
