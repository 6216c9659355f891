#pragma once
// Controls that can be selected and navigated between: their colours by state, interactable flag and
// navigation (none, horizontal, vertical, automatic by position, or explicit neighbours).

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
    ENGINE_COMPONENT(Selectable, Component)
    ENGINE_FIELDS(interactable, navigationMode, selectOnUp, selectOnDown, selectOnLeft, selectOnRight,
                  targetGraphic, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor)

    enum Navigation { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };

    bool interactable = true;
    int navigationMode = Automatic;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Interactable, active and enabled.
    bool isInteractable() const;
    void setInteractable(bool value);
    // Makes it the selected object of the current event system.
    void select();
    bool isSelected() const { return selected_; }
    bool isHovered() const { return hovered_; }
    // Held down by a pointer, or just pressed (see showPressed).
    bool isPressed() const { return pressed_ || flashes_ > 0; }

    // The neighbour in a direction by the navigation mode; null when there is none.
    Selectable* findSelectableOnLeft() const;
    Selectable* findSelectableOnRight() const;
    Selectable* findSelectableOnUp() const;
    Selectable* findSelectableOnDown() const;
    // The nearest interactable selectable in a world direction (by the offset of its centre).
    Selectable* findSelectable(Vector2 direction) const;

    void onPointerEnter(PointerEvent& e) override;
    void onPointerExit(PointerEvent& e) override;
    void onPointerDown(PointerEvent& e) override;
    void onPointerUp(PointerEvent& e) override;
    void onSelect(BaseEvent& e) override;
    void onDeselect(BaseEvent& e) override;
    void onMove(AxisEvent& e) override;
    void onEnable() override;
    void onDisable() override;

protected:
    void updateTint();
    // Shows the pressed state for a moment (0.1 s of real time), as a press with no pointer held needs.
    void showPressed();
    Vector2 worldCenter() const;

private:
    bool hovered_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    int flashes_ = 0;

    engine::Routine endPressed();
};

} // namespace engine::ui
