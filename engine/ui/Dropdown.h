#pragma once
// A drop-down: options with labels, the chosen index, its label shown in the caption text. A click or
// submit opens a list of the options below it (on its own canvas, over everything else); picking an
// option sets the value and closes the list, cancel or a click beside it closes it unchanged. Cancel
// with the list open is used up (StandaloneInputModule::cancelDown stays false), so the screen behind
// stays open. A list taller than maxListHeight scrolls (wheel, drag, and the selection moving), and
// keeps the selected option in view.

#include "engine/core/FieldTypes.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <vector>

namespace engine::ui {

struct DropdownOption {
    ENGINE_RECORD(DropdownOption)
    ENGINE_FIELDS(text, image)

    std::string text;
    AssetName image;
};

class Dropdown : public Selectable, public PointerClickHandler, public SubmitHandler, public CancelHandler {
    ENGINE_COMPONENT(Dropdown, Selectable)
    ENGINE_FIELDS(options, value, captionText, itemHeight, maxListHeight, onValueChanged)

    std::vector<DropdownOption> options;
    int value = 0;
    Ref<Text> captionText;
    float itemHeight = 30;
    // The open list's height limit in canvas units (0 or less: none); longer lists scroll.
    float maxListHeight = 200;
    UiEvent<int> onValueChanged;

    // Sets the chosen index (clamped to the options); onValueChanged runs when it changes.
    void setValue(int v, bool notify = true);
    // The label of the chosen option ("" with no options).
    std::string shownLabel() const;
    // Shows the chosen option's label in the caption text.
    void refreshShownValue();

    // Opens or closes the option list.
    void show();
    void hide();
    bool isExpanded() const { return static_cast<bool>(list_); }
    // The list's item objects while it is open, in option order.
    std::vector<GameObject*> items() const;
    // The open list's scroll view, or null.
    ScrollRect* listScroll() const;

    void start() override;
    void onDisable() override;
    void onPointerClicked(PointerEvent& e) override;
    void onSubmit(BaseEvent& e) override;
    void onCancel(BaseEvent& e) override;

private:
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<GameObject>> items_;
};

// On each item of an open list: hands cancel to its drop-down and scrolls itself into view when selected.
class DropdownItem : public Component, public SelectHandler, public CancelHandler {
    ENGINE_COMPONENT(DropdownItem, Component)

    Ref<Dropdown> dropdown;

    void onSelect(BaseEvent& e) override;
    void onCancel(BaseEvent& e) override;
};

} // namespace engine::ui
