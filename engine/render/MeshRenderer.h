#pragma once
// Draws the skeleton of the SkeletonAnimation on its object: every slot's region attachment, in slot
// order (the first at the back), placed by its bone's world pose and the object's transform and tinted
// by the slot's colour, so a flipped skeleton shows a mirrored picture. Its bounds hold every drawn
// region's corners in the world. The skeleton component's `renderer` settings lead: they give the
// sorting layer, order and material (taken on awake and every late update), and while they are
// disabled nothing is drawn and the bounds are invalid. With no skeleton built it draws nothing.

#include "engine/render/Renderer.h"

namespace engine::anim {
class SkeletonAnimation;
}

namespace engine::render {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)

    Bounds bounds() const override;
    void draw(Rasterizer& target) const override;

    void awake() override;
    void lateUpdate() override;

private:
    // The skeleton component whose picture is shown now; null when there is none, it has no skeleton
    // or its renderer settings are disabled.
    const anim::SkeletonAnimation* shown() const;
    // Copies the skeleton component's sorting layer, order and material into this renderer's.
    void takeSettings();
};

} // namespace engine::render
