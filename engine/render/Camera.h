#pragma once
// An orthographic camera looking along +z at its object's x and y (rotation is not applied). It draws
// the renderers on its culling layers into its target texture, or into the screen, in order of
// `depth` (lower first). Post-render hooks receive the camera's picture as `source` and write the
// `destination` (the target or the screen); a camera with hooks draws into a texture of its own first.

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RegistrationList.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine::render {

enum class ClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
    ENGINE_FIELDS(orthographicSize, depth, cullingMask, backgroundColor, clearFlags)

    float orthographicSize = 5; // half the visible height, world units
    float depth = 0;            // drawing order: lower first
    LayerMask cullingMask{0xffffffffu};
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
    ClearFlags clearFlags = ClearFlags::SolidColor;

    using PostRender = std::function<void(RenderTexture& source, RenderTexture& destination)>;

    // The first enabled camera tagged "MainCamera" on an active object, or null.
    static Camera* main();
    // Every enabled camera on an active object, in drawing order.
    static std::vector<Camera*> allCameras();

    // Width over height: set explicitly, else the target's or the screen's.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_ = 0; }

    // Null: the screen.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }
    // Size in pixels of what it draws into.
    int pixelWidth() const;
    int pixelHeight() const;

    // The world rectangle it shows.
    View view() const;
    // Screen pixels (origin lower left; z = distance in front of the camera) to world, and back.
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    // Viewport coordinates (0..1 over the view) to world, and back.
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 worldToViewportPoint(Vector3 world) const;

    // Adds a hook run each time this camera renders; skipped while `owner` (when given) is destroyed
    // or not active and enabled. Returns a token for removePostRender.
    int addPostRender(PostRender hook, const Component* owner = nullptr);
    void removePostRender(int token);
    // Whether some hook would run now.
    bool hasPostRender() const;
    // Runs the hooks in the order added.
    void runPostRender(RenderTexture& source, RenderTexture& destination);

    void onEnable() override;
    void onDisable() override;

    std::uint64_t sequence() const { return sequence_; }
    // Render system bookkeeping.
    ListSlot& listSlot() { return listSlot_; }

private:
    struct Hook {
        int token;
        PostRender fn;
        Ref<Component> owner;
        bool hasOwner;
    };
    std::shared_ptr<RenderTexture> target_;
    std::vector<Hook> hooks_;
    int lastToken_ = 0;
    float aspect_ = 0;
    std::uint64_t sequence_ = 0;
    ListSlot listSlot_;
};

} // namespace engine::render
