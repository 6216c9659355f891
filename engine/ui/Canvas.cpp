/*
 * Fits a root canvas to the screen and keeps UiSystem told which canvases are enabled. layout()
 * takes a factor from the CanvasScaler, makes it the root's scale and divides the root's size by
 * it, so the scaled canvas still covers the screen. scaleFactor() reads that scale back, so it
 * reflects the last layout().
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine::ui {

ENGINE_REGISTER(Canvas)
ENGINE_REGISTER(CanvasScaler)
ENGINE_REGISTER(GraphicRaycaster)

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !p->gameObject().getComponentInParent<Canvas>(true);
}

Canvas& Canvas::rootCanvas() {
    Canvas* c = this;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* above = p->gameObject().getComponent<Canvas>()) c = above;
    return *c;
}

float Canvas::scaleFactor() const {
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    return root.transform().localScale().x;
}

void Canvas::layout(Vector2 screen) {
    if (!isRootCanvas()) return;
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    float s = scaler ? scaler->scaleFor(screen) : 1.0f;
    // Written this way round it also catches NaN; the size below is divided by s.
    if (!(s > 0)) s = 1;
    RectTransform& r = rectTransformOf(gameObject());
    Transform& t = transform();
    const Vector3 pos{screen.x / 2, screen.y / 2, 0};
    if (!(t.localPosition() == pos)) t.setLocalPosition(pos);
    if (!(t.localScale() == Vector3{s, s, 1})) t.setLocalScale({s, s, 1});
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {};
    // A 1920 x 1080 screen at s = 2 becomes 960 x 540 canvas units.
    r.sizeDelta = {screen.x / s, screen.y / s};
    r.apply();
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->removeCanvas(*this);
}

float CanvasScaler::scaleFor(Vector2 screen) const {
    if (uiScaleMode != ScaleWithScreenSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite changes cancel: twice the reference width and half its
    // height give w = 1 and h = -1, so a match of 0.5 yields 1, where a plain average would yield
    // 1.25.
    return std::exp2(w + (h - w) * math::clamp01(matchWidthOrHeight));
}

} // namespace engine::ui
