#pragma once
// Position, rotation about z and scale of an object, and its place in the hierarchy.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform : public Component {
    ENGINE_COMPONENT(Transform, Component)

    Transform* parent() const { return parent_; }
    // Reparents; with keepWorld the world pose is kept, otherwise the local values are.
    // Null makes the object a root of its scene. A parent in another scene moves it there.
    void setParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Child by index (null when out of range) and by name (first match, null when none).
    Transform* getChild(int index) const;
    Transform* findChild(std::string_view name) const;
    // Path lookup below this transform, such as "A/B"; inactive objects are found too.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* root();
    bool isChildOf(const Transform& other) const;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Vector3 position() const;
    void setPosition(Vector3 p);

    // Rotation about z in degrees, in [0, 360).
    float localEulerZ() const;
    void setLocalEulerZ(float degrees);
    float eulerZ() const;
    void setEulerZ(float degrees);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Quaternion rotation() const;
    void setRotation(Quaternion q);

    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);
    // Accumulated scale of this object and its parents, axis by axis.
    Vector3 lossyScale() const;

    // Moves in world axes, or in the object's own (rotated) axes.
    void translate(Vector3 delta, bool worldSpace = false);
    // Rotates about z by the given degrees.
    void rotate(float degrees);

    Vector3 right() const;
    Vector3 up() const;

    // Point conversions between this object's local space and the world.
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const;
    Vector3 inverseTransformDirection(Vector3 world) const;

    // Bumped whenever this transform or a parent moves; lets systems notice teleports.
    std::uint64_t version() const;
    // The latest version given to any transform: while it stays the same, no transform has moved.
    static std::uint64_t latestVersion();

private:
    friend class GameObject;
    friend class World;

    void detachFromParent();
    void touch();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    std::uint64_t version_ = 0;
};

} // namespace engine
