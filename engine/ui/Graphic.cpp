/*
 * Tests pointer hits on drawn elements and turns them into entries of a canvas's draw list. A hit
 * test runs from the element's own flags through the canvases above it to its rectangle and the
 * scroll views' clip, and stops at the first failure.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

ENGINE_REGISTER(Graphic)
ENGINE_REGISTER(Image)

RectTransform& Graphic::rectTransform() const { return rectTransformOf(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().getComponentInParent<Canvas>(true); }

bool Graphic::hitBy(Vector2 screen) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    bool raycaster = false;
    // The canvas and the raycaster must share an object; a canvas without one is passed over, so
    // an outer canvas can still supply it.
    for (const Transform* t = &transform(); t && !raycaster; t = t->parent())
        raycaster =
            t->gameObject().getComponent<Canvas>() && t->gameObject().getComponent<GraphicRaycaster>();
    if (!raycaster || !rectTransform().containsScreenPoint(screen)) return false;
    const std::optional<Rect> clip = clipRectOf(transform());
    return !clip || clip->contains(screen);
}

Color Graphic::drawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

void Graphic::appendDraw(DrawList& list) const {
    DrawElement e;
    e.kind = DrawElement::Kind::Image;
    e.source = const_cast<Graphic*>(this);
    e.corners = rectTransform().worldCorners();
    e.color = drawColor();
    list.elements.push_back(std::move(e));
}

void Image::appendDraw(DrawList& list) const {
    Graphic::appendDraw(list);
    // back() is the element the base call has just pushed, so that call must come first.
    list.elements.back().sprite = sprite.name;
}

} // namespace engine::ui
