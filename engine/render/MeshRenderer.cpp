/*
 * Shows a skeleton kept by another component on the same object. Awake and late update copy that
 * component's settings into this renderer; bounds and draw then each fetch the skeleton through
 * shown() and walk its slots, turning region corners into world points. No pointer to the skeleton
 * is held between calls, so a removed or disabled one is noticed at the next call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine::render {

ENGINE_REGISTER(MeshRenderer)

namespace {

// Skeleton points are flat: they enter the transform at z = 0 and the resulting z is dropped.
Vector2 toWorld(const Transform& t, Vector2 skeletonPoint) {
    const Vector3 w = t.transformPoint({skeletonPoint.x, skeletonPoint.y, 0});
    return {w.x, w.y};
}

} // namespace

const anim::SkeletonAnimation* MeshRenderer::shown() const {
    const auto* skeleton = gameObject().getComponent<anim::SkeletonAnimation>();
    // The valid() test comes first because bounds and draw dereference skeleton() without
    // checking.
    return skeleton && skeleton->valid() && skeleton->renderer.enabled ? skeleton : nullptr;
}

// Without a skeleton component the renderer keeps the settings it has.
void MeshRenderer::takeSettings() {
    const auto* skeleton = gameObject().getComponent<anim::SkeletonAnimation>();
    if (!skeleton) return;
    sortingLayerName = skeleton->renderer.sortingLayerName;
    sortingOrder = skeleton->renderer.sortingOrder;
    if (sharedMaterialName != skeleton->renderer.material) sharedMaterialName = skeleton->renderer.material;
}

void MeshRenderer::awake() {
    Renderer::awake();
    takeSettings();
}

// Repeated each frame so that changes to the skeleton's settings after awake reach this renderer.
void MeshRenderer::lateUpdate() { takeSettings(); }

Bounds MeshRenderer::bounds() const {
    const anim::SkeletonAnimation* shownSkeleton = shown();
    if (!shownSkeleton) return {};
    const anim::Skeleton& skeleton = *shownSkeleton->skeleton();
    const Transform& t = transform();
    Vector2 lo{0, 0}, hi{0, 0};
    bool any = false;
    for (const anim::Slot& slot : skeleton.slots()) {
        const anim::RegionAttachment* region = skeleton.regionOf(slot);
        if (!region) continue;
        const anim::RegionCorners c = skeleton.cornersOf(slot, *region);
        const Vector2 ll = toWorld(t, c.lowerLeft), lr = toWorld(t, c.lowerRight),
                      ul = toWorld(t, c.upperLeft);
        // A region stays a parallelogram under the transform, so three corners give the fourth:
        // (0,0), (2,0) and (0,1) lead to (2,1).
        const Vector2 ur = lr + (ul - ll);
        for (const Vector2 p : {ll, lr, ul, ur}) {
            // The first corner starts the box; otherwise the initial (0,0) would stretch it to the
            // world origin.
            if (!any) lo = hi = p;
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            any = true;
        }
    }
    if (!any) return {};
    // The box is flat, at the depth of the object.
    const float z = t.position().z;
    return Bounds::fromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

void MeshRenderer::draw(Rasterizer& target) const {
    const anim::SkeletonAnimation* shownSkeleton = shown();
    if (!shownSkeleton) return;
    const anim::Skeleton& skeleton = *shownSkeleton->skeleton();
    const Transform& t = transform();
    const Material* m = drawMaterial();
    const bool shaded = m && m->shaderName() != "Sprites/Default";
    // Prepared once for all slots, and kept outside the loop because drawQuad receives its
    // address. With the default shader or no material a null pass is handed over instead.
    const FragmentFunction pass = shaded ? m->preparePass(0) : FragmentFunction{};
    for (const anim::Slot& slot : skeleton.slots()) {
        const anim::RegionAttachment* region = skeleton.regionOf(slot);
        if (!region) continue;
        Fragment f;
        // The colours multiply, alpha included: a slot at 0.5 with a region at 0.5 draws at 0.25.
        f.tint = {slot.color.r * region->color.r, slot.color.g * region->color.g,
                  slot.color.b * region->color.b, slot.color.a * region->color.a};
        // A region with no sprite name is still drawn, with the fragment's default texture and
        // solid colour under the tint. A name that finds no sprite skips the slot.
        if (!region->sprite.empty()) {
            const auto sprite = Sprites::named(region->sprite);
            if (!sprite) continue;
            f.main = sprite->texture.get();
            f.solid = sprite->color;
        }
        const anim::RegionCorners c = skeleton.cornersOf(slot, *region);
        target.drawQuad(toWorld(t, c.lowerLeft), toWorld(t, c.lowerRight), toWorld(t, c.upperLeft), f,
                        shaded ? &pass : nullptr);
    }
}

} // namespace engine::render
