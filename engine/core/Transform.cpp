/*
 * Keeps position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent links; the world setters convert back to local values first. Setters of
 * local values end in touch(), which stamps the transform from one counter shared by all
 * transforms. Hierarchy edits keep the parent pointer in step with the list that holds the object:
 * the parent's children, or the scene's roots when it has no parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER(Transform, -10000)

namespace {
std::uint64_t g_transformVersion = 0;

// Positive degrees turn x towards y: (1, 0) by 90 becomes (0, 1). z passes through unchanged.
Vector3 rotateZ(Vector3 v, float degrees) {
    float r = degrees * math::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
} // namespace

const std::vector<Transform*>& childrenOf(const Transform& t) { return t.children(); }
const Transform* parentOf(const Transform& t) { return t.parent(); }
GameObject& objectOf(const Transform& t) { return t.gameObject(); }

void Transform::touch() { version_ = ++g_transformVersion; }

std::uint64_t Transform::latestVersion() { return g_transformVersion; }

// A move stamps only the transform that moved, not its children, so the chain is searched for the
// newest stamp: own 3 under a parent at 7 gives 7.
std::uint64_t Transform::version() const {
    std::uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

void Transform::detachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    } else if (Scene* s = gameObject().scene_) {
        s->removeRoot(gameObject());
    }
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // The world pose has to be read before the parent link changes, since these getters walk that
    // link.
    Vector3 worldPos = position();
    float worldRot = eulerZ();
    Vector3 worldScale = lossyScale();
    // Must run while parent_ and scene_ still hold the old values, as they tell which list the
    // object leaves.
    detachFromParent();
    GameObject& g = gameObject();
    parent_ = parent;
    Scene* newScene = parent ? parent->gameObject().scene_ : g.scene_;
    if (parent) parent->children_.push_back(this);
    // The whole subtree changes scene with its top object, while only that object can enter the
    // root list.
    if (newScene != g.scene_) g.forEachInSubtree([&](GameObject& o) { o.scene_ = newScene; });
    if (!parent && newScene) newScene->addRoot(g);
    if (keepWorld) {
        // Converts through the new parent_, so it must follow the assignment above.
        setPosition(worldPos);
        setEulerZ(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A parent axis scaled to zero cannot be divided out; the world scale is stored as the
        // local one there. Otherwise world 6 under a parent of 2 gives local 3.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Needed even when no local value changed: the new chain may carry older stamps than the old
    // one, and a fresh stamp makes version() rise anyway.
    touch();
    // Activity depends on the parent's, so the move may switch the object on or off, running
    // component callbacks; it comes last, when the links and pose are final.
    if (World* w = World::currentOrNull(); w && g.scene_) w->refreshActive(g);
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::findChild(std::string_view name) const {
    for (Transform* c : children_)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

// Takes one name per step, without backtracking: if the first "A" has no "B", "A/B" gives null
// even when a second "A" has one. An empty path returns this transform, and a trailing slash is
// ignored.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        t = t->findChild(part);
        if (!t) return nullptr;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject().scene_) return s->rootIndex(gameObject());
    return 0;
}

void Transform::setSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        // Clamped after the removal, so the limit is the count of the other siblings: index 9
        // among four children becomes 3, the last place.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
    } else if (Scene* s = gameObject().scene_) {
        s->moveRoot(gameObject(), index);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    touch();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

float Transform::localEulerZ() const { return localRotation_.zDegrees(); }

void Transform::setLocalEulerZ(float degrees) { setLocalRotation(Quaternion::fromZ(degrees)); }

float Transform::eulerZ() const {
    float z = localEulerZ();
    for (const Transform* p = parent_; p; p = p->parent_) z += p->localEulerZ();
    z = math::modulo(z, 360.0f);
    // Brings a negative remainder into range: -90 becomes 270.
    if (z < 0) z += 360.0f;
    return z;
}

// Under a parent at 90, a world angle of 30 is stored as a local turn of -60.
void Transform::setEulerZ(float degrees) {
    float parentZ = parent_ ? parent_->eulerZ() : 0.0f;
    setLocalEulerZ(degrees - parentZ);
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q;
    touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Only the turn about z is taken from q; any tilt about x or y is dropped.
void Transform::setRotation(Quaternion q) { setEulerZ(q.zDegrees()); }

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    touch();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::scale(s, p->localScale_);
    return s;
}

void Transform::translate(Vector3 delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : transformDirection(delta)));
}

void Transform::rotate(float degrees) { setLocalEulerZ(localEulerZ() + degrees); }

Vector3 Transform::right() const { return rotateZ(Vector3::right(), eulerZ()); }
Vector3 Transform::up() const { return rotateZ(Vector3::up(), eulerZ()); }

// Scale, then rotation, then offset, repeated for each parent. With scale 2, rotation 90 and
// position (10, 0), local (1, 0) becomes (2, 0), (0, 2), then (10, 2).
Vector3 Transform::transformPoint(Vector3 local) const {
    Vector3 p = rotateZ(Vector3::scale(local, localScale_), localEulerZ()) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in reverse, outermost parent first. An axis with zero scale has no inverse
// and yields 0 instead of infinity.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = rotateZ(p - localPosition_, -localEulerZ());
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

// Rotation only: neither scale nor position applies, so the length is kept.
Vector3 Transform::transformDirection(Vector3 local) const { return rotateZ(local, eulerZ()); }

Vector3 Transform::inverseTransformDirection(Vector3 world) const { return rotateZ(world, -eulerZ()); }

} // namespace engine
