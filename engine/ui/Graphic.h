#pragma once
// Drawn UI elements: the Graphic base (colour, pointer target, state tint) and Image.

#include "engine/core/Component.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
    ENGINE_FIELDS(color, raycastTarget)

    Color color = Color::white();
    // Whether pointers can hit it.
    bool raycastTarget = true;

    // The element's rectangle (added when missing).
    RectTransform& rectTransform() const;
    // The nearest canvas above it (or on its object), or null.
    Canvas* canvas() const;
    // Whether a pointer at this screen point hits it: a pointer target, active and enabled, under a
    // canvas with a raycaster, inside its rectangle and inside what the scroll views above it show.
    bool hitBy(Vector2 screen) const;

    // The colour selectables multiply in for their state (normal, highlighted, pressed, ...).
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    // The colour drawn: colour times tint.
    Color drawColor() const;

    // Appends what it draws to a canvas's list.
    virtual void appendDraw(DrawList& list) const;

private:
    Color tint_ = Color::white();
};

class Image : public Graphic {
    ENGINE_COMPONENT(Image, Graphic)
    ENGINE_FIELDS(sprite, preserveAspect)

    AssetName sprite;
    bool preserveAspect = false;

    void appendDraw(DrawList& list) const override;
};

} // namespace engine::ui
