#pragma once
// A posable instance of skeleton data: bones with local and world poses, slots, a skin and a flip.
//
// Skeleton space is the space of the bones' world poses: it includes the skeleton's scale and flip but
// not the transform of the object that shows the skeleton. Unflipped skeletons face left.

#include "engine/anim/SkeletonData.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

class Bone {
public:
    explicit Bone(const BoneData& data) : data_(&data) { setToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }

    // Local pose, relative to the parent bone (degrees counter-clockwise for the rotation).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    // Puts the local pose back to the data's setup pose.
    void setToSetupPose();
    // World pose in skeleton space, as of the latest world update.
    Vector2 worldPosition() const { return {world_.x, world_.y}; }
    // The world rotation of the bone's x axis in degrees.
    float worldRotation() const;
    // Converts a skeleton-space point into this bone's local space (its children's parent space).
    Vector2 worldToLocal(Vector2 world) const;
    // Converts a point of this bone's local space into skeleton space.
    Vector2 localToWorld(Vector2 local) const;

private:
    friend class Skeleton;

    // A 2D affine map: the columns (a, c) and (b, d) are the bone's axes, (x, y) its origin.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    };

    const BoneData* data_;
    Affine world_;
};

struct Slot {
    const SlotData* data = nullptr;
    std::string attachment; // empty: nothing shown
    Color color = Color::white();
};

// A region's corners in skeleton space: lower left, lower right and upper left of its rectangle.
struct RegionCorners {
    Vector2 lowerLeft, lowerRight, upperLeft;
};

class Skeleton {
public:
    // A skeleton in the setup pose with the data's default skin, world pose computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // The bone list, in data order (parents before children).
    const std::vector<Bone*>& bones() const { return bones_; }
    // The bone of that name; null (and one warning) when the skeleton has none.
    Bone* findBone(std::string_view name) const;
    // Makes this skeleton use the other skeleton's bones, index for index, so that it shows the other's
    // live pose. Both must come from data with the same bone list; otherwise nothing changes (warning).
    bool shareBonesOf(const Skeleton& source);

    const std::vector<Slot>& slots() const { return slots_; }
    // The slot of that name, or null (and one warning).
    Slot* findSlot(std::string_view name);

    // The region the slot shows under the current pose, or null (no attachment, or one without a region).
    const RegionAttachment* regionOf(const Slot& slot) const {
        return data_->findAttachment(slot.attachment);
    }
    // Where a region drawn by the slot's bone lies, from the bone's latest world pose.
    RegionCorners cornersOf(const Slot& slot, const RegionAttachment& region) const;

    // Sets a bone's local position so that its world position becomes `position` (skeleton space),
    // using the parent's pose as the current local poses give it (a hook may run before the world update).
    void setBonePositionSkeletonSpace(Bone& bone, Vector2 position);

    // Back to the setup pose: bones, then slots (their attachments under the current skin).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // The current skin's name (empty: none).
    const std::string& skinName() const { return skin_; }
    // Changes the skin; the slots the skin names show its attachments, the others those of the
    // "default" skin, else their setup ones.
    // An unknown name is refused with one warning and changes nothing; "" takes the skin off.
    bool setSkin(std::string_view name);

    // Horizontal flip: a scale x of -1.
    bool flipX() const { return scaleX < 0; }
    void setFlipX(bool flip);
    float scaleX = 1, scaleY = 1;

    // Raises afterLocalPose (hooks may still change local poses), computes every bone's world pose,
    // then raises afterWorldPose.
    void updateWorldTransform();

    // Hooks: after the local pose has been set for this update, and after the world update.
    Event<Skeleton&> afterLocalPose;
    Event<Skeleton&> afterWorldPose;

private:
    // The world pose of a bone from its local pose and its parent's world pose (null: a root).
    Bone::Affine worldOf(const Bone& bone, const Bone::Affine* parent) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<Bone>> owned_; // shared so a follower keeps a source's bones alive
    std::vector<Bone*> bones_;
    std::vector<Slot> slots_;
    std::string skin_;
};

} // namespace engine::anim
