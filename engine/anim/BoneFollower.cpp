#include "engine/anim/BoneFollower.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine::anim {

// Last in late update, so moves made by other late updates (of the skeleton's object, of a skeleton
// that copies another's pose) are seen.
ENGINE_REGISTER(BoneFollower, 10000)

bool BoneFollower::place() {
    SkeletonAnimation* anim = skeleton.get();
    Skeleton* s = anim ? anim->skeleton() : nullptr;
    Bone* b = s ? bone(*s) : nullptr;
    if (!b) return false;

    // The bone's origin and axis ends in the space the object's local pose is in (its parent's), so a
    // rotated, scaled or mirrored parent is accounted for.
    const Transform& from = anim->transform();
    Transform& self = transform();
    const Transform* parent = self.parent();
    auto local = [&](Vector2 skeletonSpace) {
        const Vector3 world = from.transformPoint({skeletonSpace.x, skeletonSpace.y, 0});
        return parent ? parent->inverseTransformPoint(world) : world;
    };
    const Vector3 origin = local(b->localToWorld({0, 0}));
    self.setLocalPosition({origin.x, origin.y, self.localPosition().z});
    if (!followAngle && !followFlip) return true;

    const Vector3 xAxis = local(b->localToWorld({1, 0})) - origin;
    const Vector3 yAxis = local(b->localToWorld({0, 1})) - origin;
    Vector3 scale = self.localScale();
    if (followFlip) {
        const bool boneMirrored = xAxis.x * yAxis.y - xAxis.y * yAxis.x < 0;
        if ((scale.x * scale.y < 0) != boneMirrored) {
            scale.x = -scale.x;
            self.setLocalScale(scale);
        }
    }
    if (followAngle) {
        // A negative x scale turns the object's x axis around, so the rotation makes up the half turn.
        const float angle = std::atan2(xAxis.y, xAxis.x) * math::Rad2Deg;
        self.setLocalEulerZ(scale.x < 0 ? angle + 180 : angle);
    }
    return true;
}

void BoneFollower::onEnable() {
    hook();
    place();
}

void BoneFollower::lateUpdate() {
    hook();
    place();
}

void BoneFollower::hook() {
    SkeletonAnimation* anim = skeleton.get();
    Skeleton* s = anim ? anim->skeleton() : nullptr;
    if (!s || (s == hooked_ && !hookAlive_.expired())) return;
    // A handler left on a skeleton this follower no longer follows checks the skeleton and does nothing;
    // it is not removed, since that skeleton may be gone. Owned by this follower, so it is skipped once
    // the follower is destroyed.
    auto alive = std::make_shared<char>();
    s->afterWorldPose.add(
        [this, alive](Skeleton& updated) {
            if (&updated == hooked_ && isActiveAndEnabled()) place();
        },
        this);
    hooked_ = s;
    hookAlive_ = alive;
}

Bone* BoneFollower::bone(const Skeleton& s) {
    if (s.sharedData() != lookedUpIn_ || boneName != lookedUpName_) {
        lookedUpIn_ = s.sharedData();
        lookedUpName_ = boneName;
        boneIndex_ = s.data().findBone(boneName);
        if (boneIndex_ < 0)
            Log::warning("[BoneFollower] " + gameObject().name() + ": skeleton " + s.data().name() +
                         " has no bone '" + boneName + "'");
    }
    return boneIndex_ >= 0 ? s.bones()[static_cast<std::size_t>(boneIndex_)] : nullptr;
}

} // namespace engine::anim
