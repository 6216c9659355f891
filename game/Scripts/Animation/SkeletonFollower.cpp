/*
 * Start chooses between two ways of following: skeletons with matching bone lists share bones and
 * need no further pose work, others get a bone count that switches on the copying in lateUpdate.
 * Flip, shown flag and skin are compared in update each frame. Visibility arrives by two routes,
 * the controller's event and that comparison, and both pass it on through this component's own
 * onVisChange.
 */
#include "game/Scripts/Animation/SkeletonFollower.h"

#include "engine/core/Log.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"

#include <algorithm>

namespace Veskal {

ENGINE_REGISTER(SkeletonFollower)

using engine::anim::Skeleton;
using engine::anim::SkeletonAnimation;

namespace {

// Compares the number of bones and the parent at each index, not the names. Two lists of 20 bones
// that differ only in the parent of bone 7 count as different.
bool sameBoneLists(const Skeleton& a, const Skeleton& b) {
    const auto& x = a.data().bones();
    const auto& y = b.data().bones();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].parent != y[i].parent) return false;
    return true;
}

} // namespace

void SkeletonFollower::start() {
    // Added with this follower as owner, so a destroyed follower is skipped.
    if (BaseAnimationControllerSkeleton* controller = skeletonAnim.get())
        controller->onVisChange.add(this, &SkeletonFollower::visChange);
    // Set before the early returns below, so visibility is mirrored even when a skeleton is
    // missing.
    _sourceMesh = _source;
    _targetMesh = _target;

    SkeletonAnimation* source = _source.get();
    SkeletonAnimation* target = _target.get();
    Skeleton* from = source ? source->skeleton() : nullptr;
    Skeleton* to = target ? target->skeleton() : nullptr;
    if (!from || !to) return;
    if (sameBoneLists(*from, *to)) {
        to->shareBonesOf(*from);
        return;
    }
    // With 30 and 24 bones, 24 are copied. The sharing case has already returned and leaves the
    // count at 0, which keeps lateUpdate idle.
    copiedBones_ = static_cast<int>(std::min(from->bones().size(), to->bones().size()));
    engine::Log::warning("[SkeletonFollower] " + name() + ": the bone lists of " + from->data().name() +
                         " (" + std::to_string(from->bones().size()) + ") and " + to->data().name() + " (" +
                         std::to_string(to->bones().size()) + ") differ; following the first " +
                         std::to_string(copiedBones_));
}

void SkeletonFollower::update() {
    SkeletonAnimation* source = _source.get();
    SkeletonAnimation* target = _target.get();
    if (!source || !target) return;
    Skeleton* from = source->skeleton();
    Skeleton* to = target->skeleton();
    // The flip is not among the bone values copied in lateUpdate, so it is carried over here.
    if (from && to && from->flipX() != to->flipX()) to->setFlipX(from->flipX());

    SkeletonAnimation* sourceMesh = _sourceMesh.get();
    SkeletonAnimation* targetMesh = _targetMesh.get();
    // Catches a flag changed directly on the source mesh, without the controller's event. After
    // visChange the two flags normally agree already, so listeners are not told twice.
    if (sourceMesh && targetMesh && targetMesh->renderer.enabled != sourceMesh->renderer.enabled) {
        targetMesh->renderer.enabled = sourceMesh->renderer.enabled;
        onVisChange.invoke(sourceMesh->renderer.enabled);
    }

    // If the target lacks the source's skin, the refusal is remembered and setSkin is not repeated
    // every frame. Once another skin is accepted the memory is cleared, so the refused one is
    // tried again when the source returns to it.
    if (from && to && to->skinName() != from->skinName() && from->skinName() != refusedSkin_) {
        if (to->setSkin(from->skinName()))
            refusedSkin_.clear();
        else
            refusedSkin_ = from->skinName();
    }
}

void SkeletonFollower::lateUpdate() {
    if (copiedBones_ == 0) return;
    SkeletonAnimation* source = _source.get();
    SkeletonAnimation* target = _target.get();
    Skeleton* from = source ? source->skeleton() : nullptr;
    Skeleton* to = target ? target->skeleton() : nullptr;
    if (!from || !to) return;
    // The sizes are read again because the skeletons may hold fewer bones now than at start; the
    // index must stay inside both lists.
    const int n = std::min(
        {copiedBones_, static_cast<int>(from->bones().size()), static_cast<int>(to->bones().size())});
    for (int i = 0; i < n; ++i) {
        const engine::anim::Bone& b = *from->bones()[i];
        engine::anim::Bone& t = *to->bones()[i];
        t.x = b.x;
        t.y = b.y;
        t.rotation = b.rotation;
        t.scaleX = b.scaleX;
        t.scaleY = b.scaleY;
    }
    // Done once after the loop, since a bone's world transform depends on its parent's copied
    // values.
    to->updateWorldTransform();
}

void SkeletonFollower::onDestroy() {
    if (BaseAnimationControllerSkeleton* controller = skeletonAnim.get())
        controller->onVisChange.remove(this, &SkeletonFollower::visChange);
}

void SkeletonFollower::visChange(bool f) {
    if (SkeletonAnimation* targetMesh = _targetMesh.get()) targetMesh->renderer.enabled = f;
    // Listeners are told even when there is no target mesh to change.
    onVisChange.invoke(f);
}

} // namespace Veskal
