#pragma once
// A canvas drawn over the cameras (screen-space overlay): its root covers the screen, scaled by its
// CanvasScaler; a nested canvas may override the sorting. GraphicRaycaster lets pointers hit the
// graphics of its canvas and of the canvases below it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

#include <string>

namespace engine::ui {

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas, Component)
    ENGINE_FIELDS(overrideSorting, sortingLayerName, sortingOrder)

    // For a nested canvas: draw and hit-test by its own sorting layer and order, not its parent's.
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // No canvas above it.
    bool isRootCanvas() const;
    // The outermost canvas above it (itself for a root).
    Canvas& rootCanvas();
    // Whether it draws on its own (a root, or a nested canvas overriding the sorting).
    bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    // Canvas units to screen pixels (the root's scaler; 1 without one).
    float scaleFactor() const;
    // Lays a root canvas over a screen of that size, then places every element below it.
    void layout(Vector2 screenSize);

    void onEnable() override;
    void onDisable() override;
};

// Scales a root canvas: a constant factor, or with the screen size against a reference resolution.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler, Component)
    ENGINE_FIELDS(uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight)

    enum Mode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    int uiScaleMode = ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    // 0 matches the width, 1 the height, between them a logarithmic blend.
    float matchWidthOrHeight = 0;

    // The factor for a screen of this size.
    float scaleFor(Vector2 screenSize) const;
};

class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster, Component)
};

} // namespace engine::ui
