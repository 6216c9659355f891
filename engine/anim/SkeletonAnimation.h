#pragma once
// The skeleton component: a skeleton and its animation state on an object, advanced every frame by the
// scaled frame step times its own time scale, with the settings of the mesh that shows it. The picture
// is drawn by the render module's MeshRenderer on the same object (render depends on anim, never the
// other way), which takes its sorting layer, order and material from `renderer`.

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <memory>
#include <string>

namespace engine::anim {

// How the skeleton's mesh is drawn; the renderer reads these every frame.
struct SkeletonMeshRenderer {
    ENGINE_RECORD(SkeletonMeshRenderer)
    bool enabled = true; // false: nothing drawn, no bounds, so the object becomes invisible
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    std::string material; // shader name; empty: the default sprite drawing
    ENGINE_FIELDS(enabled, sortingLayerName, sortingOrder, material)
};

class SkeletonAnimation : public Component {
    ENGINE_COMPONENT(SkeletonAnimation, Component)

    std::string skeletonName;  // data/anim/skeletons/<skeletonName>.json
    std::string animationName; // played on track 0 when the skeleton is built; empty: none
    bool loop = true;
    float timeScale = 1;
    std::string initialSkin; // empty: the data's default skin
    bool initialFlipX = false;
    SkeletonMeshRenderer renderer;
    ENGINE_FIELDS(skeletonName, animationName, loop, timeScale, initialSkin, initialFlipX, renderer)

    // Builds the skeleton and state from data of that name, with the initial skin, flip and animation,
    // and poses it. False (the loader logs why) when the data cannot be had; the old skeleton stays then.
    bool initialize(const std::string& name);
    // The same from data at hand (built in code); `data` must not be null.
    void initialize(std::shared_ptr<const SkeletonData> data);
    // Whether a skeleton has been built.
    bool valid() const { return skeleton_ != nullptr; }

    // The skeleton and its state; null until built.
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* state() const { return state_.get(); }

    // Advances the state by `seconds` (0 allowed), applies it and updates the world pose.
    void advance(float seconds);
    // Applies the state to the skeleton now and updates the world pose, without advancing time.
    void applyNow();

    void awake() override;
    void update() override;

private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

} // namespace engine::anim
