#pragma once
// The older skeleton controller, kept for the objects that carry it: the request model of
// SkeletonControllerBase without the visibility callback, the renderer cache, the face queue,
// SetBehindPlayer and AllowNextPls; every completion of a track-0 entry counts while a counted state runs.

#include "game/Scripts/Animation/SkeletonControllerBase.h"

#include <string>

namespace Veskal {

class legacy_BaseAnimationControllerSkeleton_legacy : public SkeletonControllerBase {
    ENGINE_COMPONENT(legacy_BaseAnimationControllerSkeleton_legacy, SkeletonControllerBase)

    // Plays the face animation once on track 2; nothing empties the track afterwards.
    void SetFace(const std::string& state);

protected:
    // Also an entry mixing out, or one no longer on track 0.
    bool CountsCompletion(const engine::anim::TrackEntry& entry) const override;
};

} // namespace Veskal
