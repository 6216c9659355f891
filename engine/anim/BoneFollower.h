#pragma once
// Keeps its object on a named bone of a skeleton, so a point of a rig (a hand, a head, a carried lamp)
// is where the picture shows it: the position, and optionally the bone's world angle and mirroring.
//
// The object is placed each time the skeleton's world pose is updated (its afterWorldPose hook), and
// once more at the end of late update, so a move of the skeleton's object in the same frame shows too.
// An unknown bone name is refused with one warning; without a skeleton or bone the object stays put.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <memory>
#include <string>

namespace engine::anim {

class BoneFollower : public Component {
    ENGINE_COMPONENT(BoneFollower, Component)

    Ref<SkeletonAnimation> skeleton;
    std::string boneName;
    // Turns the object so that its world x axis is the bone's.
    bool followAngle = true;
    // Mirrors the object (the sign of its local x scale) exactly when the bone's world pose is mirrored,
    // as a flipped skeleton's is.
    bool followFlip = true;
    ENGINE_FIELDS(skeleton, boneName, followAngle, followFlip)

    // Puts the object on the bone now; false (the object stays) without a skeleton or a known bone.
    bool place();

    void onEnable() override;
    void lateUpdate() override;

private:
    // Makes sure this follower hears the current skeleton's world updates.
    void hook();
    // The followed bone of `s`, or null (one warning per skeleton data and name).
    Bone* bone(const Skeleton& s);

    // The skeleton whose afterWorldPose holds this follower's handler; `hookAlive_` expires when that
    // handler goes with its skeleton, so a skeleton rebuilt at the same address is hooked again.
    const Skeleton* hooked_ = nullptr;
    std::weak_ptr<void> hookAlive_;
    // The bone index, looked up once per skeleton data and bone name (-1: no such bone).
    std::shared_ptr<const SkeletonData> lookedUpIn_;
    std::string lookedUpName_;
    int boneIndex_ = -1;
};

} // namespace engine::anim
