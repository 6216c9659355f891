/*
 * Holds a choice among options and builds its list of objects anew each time it opens: a blocker
 * over the root canvas, a scrolling list and a button per option. A click on an item passes
 * through setValue(), hide() and select(), in that order. show() fills list_, blocker_ and items_,
 * and hide() destroys the list and blocker and clears all three. setValue() keeps value within the
 * options and the caption in step with it.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {

ENGINE_REGISTER(Dropdown)
ENGINE_REGISTER(DropdownItem)

void Dropdown::start() {
    // Brings a value set beforehand into range without telling the listeners.
    setValue(value, false);
    refreshShownValue();
}

void Dropdown::setValue(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; without options the value is 0.
    v = options.empty() ? 0 : math::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value) {
        // The caption is written even for an unchanged value, as the option's text may have
        // changed.
        refreshShownValue();
        return;
    }
    value = v;
    refreshShownValue();
    // Raised after value and caption are updated, so a handler sees the new choice.
    if (notify) onValueChanged.invoke(v);
}

std::string Dropdown::shownLabel() const {
    if (value < 0 || value >= static_cast<int>(options.size())) return "";
    return options[static_cast<std::size_t>(value)].text;
}

void Dropdown::refreshShownValue() {
    if (Text* t = captionText.get()) t->text = shownLabel();
}

ScrollRect* Dropdown::listScroll() const {
    GameObject* l = list_.get();
    return l ? l->getComponent<ScrollRect>() : nullptr;
}

std::vector<GameObject*> Dropdown::items() const {
    std::vector<GameObject*> out;
    for (const auto& r : items_)
        if (r) out.push_back(r.get());
    return out;
}

namespace {

GameObject& child(Transform& parent, const std::string& name) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent, false);
    g.setLayer(parent.gameObject().layer());
    return g;
}

// A canvas of its own that draws and takes pointers over the rest.
void ownCanvas(GameObject& g, int order) {
    Canvas& c = g.addComponent<Canvas>();
    c.overrideSorting = true;
    c.sortingOrder = order;
    g.addComponent<GraphicRaycaster>();
}

} // namespace

void Dropdown::show() {
    if (isExpanded() || !isInteractable()) return;
    Canvas* canvas = getComponentInParent<Canvas>();
    if (!canvas) return;
    Canvas& root = canvas->rootCanvas();
    // The list sorts far above its canvas and the blocker one below the list: a canvas at order 5
    // gives 30005 and 30004. The blocker thus covers the rest but not the items.
    const int order = canvas->sortingOrder + 30000;

    // The blocker closes the list when the pointer goes down beside it.
    GameObject& blocker = child(root.transform(), "Blocker");
    rectTransformOf(blocker).stretch();
    ownCanvas(blocker, order - 1);
    // The image is invisible, but gives the raycaster a graphic to hit.
    blocker.addComponent<Image>().color = Color::clear();
    blocker.addComponent<Button>().onClick.add([this] { hide(); }, this);
    blocker_ = &blocker;

    const float all = itemHeight * static_cast<float>(options.size());
    GameObject& list = child(transform(), "Dropdown List");
    RectTransform& lr = rectTransformOf(list);
    // Anchored to the dropdown's bottom edge with the pivot at its own top, the list hangs below
    // it; a width delta of 0 keeps the dropdown's width.
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 0};
    lr.pivot = {0.5f, 1};
    // Ten options of height 20 need 200; a maxListHeight of 150 caps the list there and the rest
    // scrolls. Zero or less means no cap.
    lr.sizeDelta = {0, maxListHeight > 0 ? std::min(all, maxListHeight) : all};
    lr.apply();
    ownCanvas(list, order);
    list.addComponent<Image>();
    list_ = &list;

    // The list is the viewport; the items hang in a content as tall as all of them.
    GameObject& content = child(list.transform(), "Content");
    RectTransform& cr = rectTransformOf(content);
    cr.anchorMin = {0, 1};
    cr.anchorMax = {1, 1};
    cr.pivot = {0.5f, 1};
    cr.sizeDelta = {0, all};
    cr.apply();
    ScrollRect& scroll = list.addComponent<ScrollRect>();
    scroll.content = &cr;
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::Clamped;

    items_.clear();
    Button* above = nullptr;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = child(content.transform(), "Item " + std::to_string(i) + ": " + options[i].text);
        RectTransform& ir = rectTransformOf(item);
        ir.anchorMin = {0, 1};
        ir.anchorMax = {1, 1};
        ir.pivot = {0.5f, 1};
        ir.sizeDelta = {0, itemHeight};
        // Items stack downwards from the content's top: at height 20, item 3 sits at -60.
        ir.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        ir.apply();
        Image& background = item.addComponent<Image>();
        Button& b = item.addComponent<Button>();
        b.targetGraphic = &background;
        // Up and down stay among the items, also past the ones scrolled out of view.
        b.navigationMode = Explicit;
        // Each pair is linked both ways; the first item gets no link up and the last none down.
        if (above) {
            b.selectOnUp = above;
            above->selectOnDown = &b;
        }
        above = &b;
        item.addComponent<DropdownItem>().dropdown = this;
        // Copied into the handler, so each item keeps its own index after the loop has moved on.
        const int index = static_cast<int>(i);
        b.onClick.add(
            [this, index] {
                setValue(index);
                hide();
                // Selection returns to the dropdown, since hide() has just destroyed the item that
                // was clicked.
                select();
            },
            this);
        GameObject& label = child(item.transform(), "Item Label");
        rectTransformOf(label).stretch();
        Text& t = label.addComponent<Text>();
        t.text = options[i].text;
        t.color = Color::black();
        // The label lets the pointer through to the item's background, the button's target
        // graphic.
        t.raycastTarget = false;
        items_.push_back(&item);
    }
    // Selecting the current choice starts keyboard navigation there, and DropdownItem::onSelect()
    // scrolls it into view.
    if (value >= 0 && value < static_cast<int>(items_.size()))
        if (EventSystem* es = EventSystem::current())
            es->setSelected(items_[static_cast<std::size_t>(value)].get());
}

void Dropdown::hide() {
    // With no list open both references are empty and nothing is destroyed, so onDisable() can
    // call this at any time.
    if (GameObject* l = list_.get()) destroy(*l);
    if (GameObject* b = blocker_.get()) destroy(*b);
    list_.reset();
    blocker_.reset();
    items_.clear();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    hide();
}

void Dropdown::onPointerClicked(PointerEvent& e) {
    if (e.button == 0) show();
}

void Dropdown::onSubmit(BaseEvent&) { show(); }

void Dropdown::onCancel(BaseEvent& e) {
    // When closed, the event stays unused, free for another handler.
    if (!isExpanded()) return;
    hide();
    select();
    e.used = true;
}

void DropdownItem::onSelect(BaseEvent&) {
    Dropdown* d = dropdown.get();
    if (ScrollRect* s = d ? d->listScroll() : nullptr) s->scrollToShow(rectTransformOf(gameObject()));
}

void DropdownItem::onCancel(BaseEvent& e) {
    // While the list is open the selection is on an item, so the item passes cancel on to the
    // dropdown, which closes.
    if (Dropdown* d = dropdown.get()) d->onCancel(e);
}

} // namespace engine::ui
