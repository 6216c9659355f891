#pragma once
// Lets a second skeleton (the target) show the pose, flip, skin and visibility of a first one (the
// source). With the same bone list the target uses the source's bones; with different lists it
// follows the bones the two have in common, index for index, copied after every update.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Animation/VisChangeCallback.h"

#include <string>

namespace Veskal {

class BaseAnimationControllerSkeleton;

class SkeletonFollower : public engine::Component {
    ENGINE_COMPONENT(SkeletonFollower, engine::Component)

    engine::Ref<BaseAnimationControllerSkeleton> skeletonAnim;
    engine::Ref<engine::anim::SkeletonAnimation> _source;
    engine::Ref<engine::anim::SkeletonAnimation> _target;
    // The skeleton components whose mesh settings draw the source and the target; found at start.
    engine::Ref<engine::anim::SkeletonAnimation> _sourceMesh;
    engine::Ref<engine::anim::SkeletonAnimation> _targetMesh;
    // Raised when the target is shown or hidden.
    VisChangeCallback onVisChange;
    ENGINE_FIELDS(skeletonAnim, _source, _target)

    // Mirrors skeletonAnim's visibility changes and makes the target use the source's bones.
    void start() override;
    // Copies flip, shown flag and skin from the source when they differ.
    void update() override;
    // Copies the common bones' poses when the bone lists differ.
    void lateUpdate() override;
    // Stops mirroring skeletonAnim's visibility.
    void onDestroy() override;

    // Shows or hides the target and raises onVisChange.
    void visChange(bool f);

private:
    // Bones copied by index each frame; 0 while the target shares the source's bones.
    int copiedBones_ = 0;
    // A source skin the target lacks, not asked for again until the source changes skin.
    std::string refusedSkin_;
};

} // namespace Veskal
