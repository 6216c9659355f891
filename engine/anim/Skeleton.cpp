/*
 * Turns the bones' local poses into world poses in skeleton space and picks what each slot shows
 * from the skin. An update lets hooks adjust the local poses, composes each bone with its parent,
 * then tells the listeners. Point conversions and region corners read the stored world poses, so a
 * changed local pose or flip shows in them only after updateWorldTransform.
 */
#include "engine/anim/Skeleton.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine::anim {

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

// Uses the image of the x axis, (a, c), so mirroring counts: an unrotated root under a scale x of
// -1 has a = -1 and c = 0 and reports 180 degrees.
float Bone::worldRotation() const { return std::atan2(world_.c, world_.a) * math::Rad2Deg; }

// Inverts the affine map. For a bone at (10, 0) with scale 2, the point (14, 6) has offset (4, 6)
// and determinant 4, which gives (2, 3). A bone flattened by a zero scale has no inverse, so the
// result is its origin.
Vector2 Bone::worldToLocal(Vector2 world) const {
    const Affine& m = world_;
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return {0, 0};
    const float inv = 1.0f / det;
    const float px = world.x - m.x, py = world.y - m.y;
    return {(px * m.d - py * m.b) * inv, (py * m.a - px * m.c) * inv};
}

Vector2 Bone::localToWorld(Vector2 local) const {
    return {world_.a * local.x + world_.b * local.y + world_.x,
            world_.c * local.x + world_.d * local.y + world_.y};
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (const auto& b : data_->bones()) {
        owned_.push_back(std::make_shared<Bone>(b));
        bones_.push_back(owned_.back().get());
    }
    for (const auto& s : data_->slots()) slots_.push_back(Slot{&s, s.attachment, s.color});
    // Set before the slots are posed, since setSlotsToSetupPose looks up skin_.
    skin_ = data_->defaultSkin();
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) const {
    const int i = data_->findBone(name);
    if (i < 0) {
        Log::warning("[Skeleton] " + data_->name() + ": no bone '" + std::string(name) + "'");
        return nullptr;
    }
    return bones_[i];
}

bool Skeleton::shareBonesOf(const Skeleton& source) {
    const auto& mine = data_->bones();
    const auto& theirs = source.data_->bones();
    bool same = mine.size() == theirs.size();
    // Only the count and the parent indices are compared; names and setup poses may differ.
    for (std::size_t i = 0; same && i < mine.size(); ++i) same = mine[i].parent == theirs[i].parent;
    if (!same) {
        Log::warning("[Skeleton] " + data_->name() + ": cannot share the bones of " + source.data_->name() +
                     " (different bone lists)");
        return false;
    }
    owned_ = source.owned_;
    bones_ = source.bones_;
    return true;
}

Slot* Skeleton::findSlot(std::string_view name) {
    const int i = data_->findSlot(name);
    if (i < 0) {
        Log::warning("[Skeleton] " + data_->name() + ": no slot '" + std::string(name) + "'");
        return nullptr;
    }
    return &slots_[i];
}

Bone::Affine Skeleton::worldOf(const Bone& bone, const Bone::Affine* parent) const {
    const float r = bone.rotation * math::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Scale first, then rotation: 90 degrees with scaleX 2 gives la = 0 and lc = 2, an x axis of
    // length 2 pointing up.
    const float la = cs * bone.scaleX, lb = -sn * bone.scaleY, lc = sn * bone.scaleX, ld = cs * bone.scaleY;
    // The skeleton's scale enters at the roots, position included, and reaches the children
    // through their parents.
    if (!parent)
        return {la * scaleX, lb * scaleX, lc * scaleY, ld * scaleY, bone.x * scaleX, bone.y * scaleY};
    const Bone::Affine& p = *parent;
    return {p.a * la + p.b * lc,
            p.a * lb + p.b * ld,
            p.c * la + p.d * lc,
            p.c * lb + p.d * ld,
            p.a * bone.x + p.b * bone.y + p.x,
            p.c * bone.x + p.d * bone.y + p.y};
}

void Skeleton::setBonePositionSkeletonSpace(Bone& bone, Vector2 position) {
    // The parent's world pose from the current local poses of its chain; the stored world poses may be
    // a frame old while a hook runs before the world update.
    std::vector<int> chain;
    for (int i = bone.data().parent; i >= 0; i = data_->bones()[i].parent) chain.push_back(i);
    // For a root the chain is empty and this scale alone is the parent, matching the root case of
    // worldOf.
    Bone::Affine parent{scaleX, 0, 0, scaleY, 0, 0};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        parent = worldOf(*bones_[*it], it == chain.rbegin() ? nullptr : &parent);
    // A temporary bone carries the parent's pose just to reuse worldToLocal; the stored world
    // poses stay untouched.
    Bone frame(bone.data());
    frame.world_ = parent;
    const Vector2 local = frame.worldToLocal(position);
    bone.x = local.x;
    bone.y = local.y;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone* b : bones_) b->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    const auto& skins = data_->skins();
    const auto fallback = skins.find(SkeletonData::defaultSkinName);
    const auto skin = skins.find(skin_);
    for (auto& s : slots_) {
        s.attachment = s.data->attachment;
        s.color = s.data->color;
        // The later match wins: setup "a", default skin "b" and current skin "c" give "c". An
        // empty name in a skin hides the slot.
        for (const auto& chosen : {fallback, skin}) {
            if (chosen == skins.end()) continue;
            if (auto it = chosen->second.find(s.data->name); it != chosen->second.end())
                s.attachment = it->second;
        }
    }
}

RegionCorners Skeleton::cornersOf(const Slot& slot, const RegionAttachment& region) const {
    const Bone& bone = *bones_[slot.data->bone];
    const float r = region.rotation * math::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float hw = region.width * 0.5f, hh = region.height * 0.5f;
    // The signs pick a corner, which is turned about the region's centre, moved by the region's
    // offset and then mapped by the bone. An unrotated 4 by 2 region at x 1 has its lower left at
    // (-1, -1) in bone space.
    const auto corner = [&](float sx, float sy) {
        const float lx = sx * hw, ly = sy * hh;
        return bone.localToWorld({region.x + cs * lx - sn * ly, region.y + sn * lx + cs * ly});
    };
    return {corner(-1, -1), corner(1, -1), corner(-1, 1)};
}

bool Skeleton::setSkin(std::string_view name) {
    if (!name.empty() && !data_->hasSkin(name)) {
        Log::warning("[Skeleton] " + data_->name() + ": no skin '" + std::string(name) + "'");
        return false;
    }
    skin_ = std::string(name);
    // Resets every slot, so attachments and colours set since the last reset are lost.
    setSlotsToSetupPose();
    return true;
}

void Skeleton::setFlipX(bool flip) {
    // Only the sign changes, so a scale of 0.5 becomes -0.5.
    if (flip != flipX()) scaleX = -scaleX;
}

void Skeleton::updateWorldTransform() {
    afterLocalPose.invoke(*this);
    const auto& info = data_->bones();
    // A parent has a lower index than its children, so its world pose is already this update's
    // when a child reads it.
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const int p = info[i].parent;
        bones_[i]->world_ = worldOf(*bones_[i], p >= 0 ? &bones_[p]->world_ : nullptr);
    }
    afterWorldPose.invoke(*this);
}

} // namespace engine::anim
