#include "engine/ui/Dropdown.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REGISTER(Dropdown)

void Dropdown::start() {
    setValue(value, false);
    refreshShownValue();
}

void Dropdown::setValue(int v, bool notify) {
    v = options.empty() ? 0 : math::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value) {
        refreshShownValue();
        return;
    }
    value = v;
    refreshShownValue();
    if (notify) onValueChanged.invoke(v);
}

std::string Dropdown::shownLabel() const {
    if (value < 0 || value >= static_cast<int>(options.size())) return "";
    return options[static_cast<std::size_t>(value)].text;
}

void Dropdown::refreshShownValue() {
    if (Text* t = captionText.get()) t->text = shownLabel();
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
    const int order = canvas->sortingOrder + 30000;

    // The blocker closes the list when the pointer goes down beside it.
    GameObject& blocker = child(root.transform(), "Blocker");
    rectTransformOf(blocker).stretch();
    ownCanvas(blocker, order - 1);
    blocker.addComponent<Image>().color = Color::clear();
    blocker.addComponent<Button>().onClick.add([this] { hide(); }, this);
    blocker_ = &blocker;

    GameObject& list = child(transform(), "Dropdown List");
    RectTransform& lr = rectTransformOf(list);
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 0};
    lr.pivot = {0.5f, 1};
    lr.sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    lr.apply();
    ownCanvas(list, order);
    list.addComponent<Image>();
    list_ = &list;

    items_.clear();
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject& item = child(list.transform(), "Item " + std::to_string(i) + ": " + options[i].text);
        RectTransform& ir = rectTransformOf(item);
        ir.anchorMin = {0, 1};
        ir.anchorMax = {1, 1};
        ir.pivot = {0.5f, 1};
        ir.sizeDelta = {0, itemHeight};
        ir.anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        ir.apply();
        Image& background = item.addComponent<Image>();
        Button& b = item.addComponent<Button>();
        b.targetGraphic = &background;
        b.navigationMode = Vertical;
        const int index = static_cast<int>(i);
        b.onClick.add(
            [this, index] {
                setValue(index);
                hide();
                select();
            },
            this);
        GameObject& label = child(item.transform(), "Item Label");
        rectTransformOf(label).stretch();
        Text& t = label.addComponent<Text>();
        t.text = options[i].text;
        t.color = Color::black();
        t.raycastTarget = false;
        items_.push_back(&item);
    }
    if (value >= 0 && value < static_cast<int>(items_.size()))
        if (EventSystem* es = EventSystem::current())
            es->setSelected(items_[static_cast<std::size_t>(value)].get());
}

void Dropdown::hide() {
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

void Dropdown::onCancel(BaseEvent&) { hide(); }

} // namespace engine::ui
