#pragma once
// The base of everything a camera draws: sorting layer and order, a material (shared by name or an
// instance of its own), world bounds and the visibility the render system keeps. SortingGroup makes
// the renderers below it sort as one item at the group's layer and order.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RegistrationList.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine::render {

class Rasterizer;

// An axis-aligned box in world units.
struct Bounds {
    Vector3 center;
    Vector3 extents;    // half the size
    bool valid = false; // false: the renderer has nothing to show

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2; }
    // The box holding every corner given to it.
    static Bounds fromMinMax(Vector3 min, Vector3 max);
    // Grows this box to hold the other (an invalid box takes the other as it is).
    void encapsulate(const Bounds& other);
};

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer, Component)
    ENGINE_FIELDS(sortingLayerName, sortingOrder, sharedMaterialName)

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // The shader of the shared material; empty draws with the default sprite drawing.
    std::string sharedMaterialName;

    // World bounds of what it draws; invalid when it draws nothing.
    virtual Bounds bounds() const { return {}; }
    // Draws itself; the rasteriser's view is the camera's.
    virtual void draw(Rasterizer& /*target*/) const {}

    // Whether some camera's view held its bounds at the last render step.
    bool isVisible() const { return visible_; }

    // The shared material (several renderers may hold it); null for the default drawing.
    std::shared_ptr<Material> sharedMaterial() const;
    // Replaces the shared material (and drops an instance made earlier).
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one (or a default one) on first use.
    Material& material();
    // The material used for drawing: the instance when one was made, else the shared one (may be null).
    const Material* drawMaterial() const;

    void awake() override;
    void onDestroy() override;

    // Render system bookkeeping.
    std::uint64_t sequence() const { return sequence_; }
    void setVisibleFlag(bool visible) { visible_ = visible; }
    ListSlot& listSlot() { return listSlot_; }

private:
    mutable std::shared_ptr<Material> shared_;
    mutable std::string sharedName_; // the name `shared_` was made for
    std::shared_ptr<Material> instance_;
    std::uint64_t sequence_ = 0;
    ListSlot listSlot_;
    bool visible_ = false;
};

class SortingGroup : public Component {
    ENGINE_COMPONENT(SortingGroup, Component)
    ENGINE_FIELDS(sortingLayerName, sortingOrder)

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

// The world corners (lower left, lower right, upper left) of a local rectangle on a transform.
void worldRect(const Transform& t, Vector2 localMin, Vector2 localMax, Vector2& lowerLeft,
               Vector2& lowerRight, Vector2& upperLeft);
// The bounds of a local rectangle on a transform, at the transform's depth.
Bounds rectBounds(const Transform& t, Vector2 localMin, Vector2 localMax);

} // namespace engine::render
