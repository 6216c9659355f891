/*
 * Resolves the material a renderer draws with, registers the renderer with the running render
 * system, and computes world boxes. The shared material is looked up by name on demand and cached;
 * an instance made by material() takes precedence when drawing until setSharedMaterial() drops it.
 * The rectangle helpers carry three local corners into the world, and rectBounds() derives the
 * fourth.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine::render {

ENGINE_REGISTER(Renderer)
ENGINE_REGISTER(SortingGroup)

Bounds Bounds::fromMinMax(Vector3 min, Vector3 max) {
    Bounds b;
    b.center = (min + max) * 0.5f;
    b.extents = (max - min) * 0.5f;
    b.valid = true;
    return b;
}

void Bounds::encapsulate(const Bounds& other) {
    if (!other.valid) return;
    if (!valid) {
        *this = other;
        return;
    }
    const Vector3 a = min(), b = max(), c = other.min(), d = other.max();
    *this = fromMinMax({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                       {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    if (sharedMaterialName.empty()) return shared_;
    // The name is a public field that can change at any time, so the cache is checked against the
    // name it was made for.
    if (!shared_ || sharedName_ != sharedMaterialName) {
        RenderSystem* rs = RenderSystem::current();
        shared_ =
            rs ? rs->sharedMaterial(sharedMaterialName) : std::make_shared<Material>(sharedMaterialName);
        sharedName_ = sharedMaterialName;
    }
    return shared_;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    // A name left here would make sharedMaterial() look it up again and overwrite the material
    // just set.
    sharedMaterialName.clear();
    sharedName_.clear();
    instance_.reset();
}

Material& Renderer::material() {
    if (!instance_) {
        auto shared = sharedMaterial();
        instance_ =
            shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Sprites/Default");
    }
    return *instance_;
}

const Material* Renderer::drawMaterial() const {
    if (instance_) return instance_.get();
    // The raw pointer outlives the returned temporary because shared_ still holds the material.
    return sharedMaterial().get();
}

void Renderer::awake() {
    if (RenderSystem* rs = RenderSystem::current()) sequence_ = rs->addRenderer(*this);
}

void Renderer::onDestroy() {
    if (RenderSystem* rs = RenderSystem::current()) rs->removeRenderer(*this);
}

void worldRect(const Transform& t, Vector2 localMin, Vector2 localMax, Vector2& lowerLeft,
               Vector2& lowerRight, Vector2& upperLeft) {
    lowerLeft = t.transformPoint({localMin.x, localMin.y, 0});
    lowerRight = t.transformPoint({localMax.x, localMin.y, 0});
    upperLeft = t.transformPoint({localMin.x, localMax.y, 0});
}

Bounds rectBounds(const Transform& t, Vector2 localMin, Vector2 localMax) {
    Vector2 ll, lr, ul;
    worldRect(t, localMin, localMax, ll, lr, ul);
    // A transformed rectangle stays a parallelogram, so corners (0,0), (2,0) and (0,1) give (2,1)
    // without a fourth transform.
    const Vector2 ur = lr + (ul - ll);
    const float z = t.position().z;
    return Bounds::fromMinMax({std::min({ll.x, lr.x, ul.x, ur.x}), std::min({ll.y, lr.y, ul.y, ur.y}), z},
                              {std::max({ll.x, lr.x, ul.x, ur.x}), std::max({ll.y, lr.y, ul.y, ur.y}), z});
}

} // namespace engine::render
