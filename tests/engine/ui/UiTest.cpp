/*
 * Drives the UI as a player would and checks what comes of it. Tests build elements on a shared
 * canvas, queue mouse, key, wheel or touch events, and run frames in which the event system turns
 * them into selection, clicks and value changes; others ask layout, hit testing or the canvas list
 * directly. Input is queued first and read when a frame runs, so the usual order is build, run a
 * frame, push, run again, then check. Positions are given from the canvas centre, with y growing
 * upward, and converted to screen pixels for the pointer.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <map>

using namespace engine;
using namespace engine::ui;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

// A component data can bind to, counting calls and clicks on its object's collider.
class UiProbe : public Component {
    ENGINE_COMPONENT(UiProbe, Component)

    void hit(int value) { values.push_back(value); }
    void onPointerClick() override { ++colliderClicks; }

    std::vector<int> values;
    int colliderClicks = 0;
};
// A bound call holds its method as a string, so hit can be reached from data because it is
// registered under that name in the line after this one. A name that is not registered calls
// nothing and leaves a log message.
ENGINE_REGISTER(UiProbe)
ENGINE_METHODS(UiProbe, hit)

// A screen that closes on cancel, reading it as game code does, in its update.
class CancelReader : public Component {
    ENGINE_COMPONENT(CancelReader, Component)

    void update() override {
        // The module is null until a test assigns it, hence the check. The count rises with each
        // update that sees cancel down, so it stays at 0 while an open list keeps the key press to
        // itself.
        if (module && module->cancelDown()) ++cancels;
    }

    StandaloneInputModule* module = nullptr;
    int cancels = 0;
};
ENGINE_REGISTER(CancelReader)

namespace {

// Sets up what the tests share: an event system with its input module, and a canvas with a
// raycaster so that pointer hits can be found. The three pointers refer to components that belong
// to their objects in the scene, so they are good only while those objects live.
class Ui : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        GameObject& es = GameObject::create("EventSystem");
        events = &es.addComponent<EventSystem>();
        module = &es.addComponent<StandaloneInputModule>();
        GameObject& c = GameObject::create("Canvas");
        rectTransformOf(c);
        canvas = &c.addComponent<Canvas>();
        c.addComponent<GraphicRaycaster>();
    }

    // An element under `parent` at an anchored position (centre anchors), with an image.
    template <class T>
    T& element(const std::string& name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
        GameObject& g = GameObject::create(name);
        g.transform().setParent(parent ? parent : &canvas->transform(), false);
        RectTransform& r = rectTransformOf(g);
        r.sizeDelta = size;
        r.setAnchoredPosition(at);
        Image& img = g.addComponent<Image>();
        T& t = g.template addComponent<T>();
        // Only a Selectable has a target graphic, so for other types, such as ScrollRect, this
        // line must not be compiled at all. The image is added before the component so that it
        // exists when it is assigned here.
        if constexpr (std::is_base_of_v<Selectable, T>) t.targetGraphic = &img;
        return t;
    }

    // The screen point of an anchored position on the 1280 x 720 screen (canvas scale 1).
    static Vector2 screen(Vector2 at) { return Vector2{640, 360} + at; }

    void push(InputEvent e) { InputSystem::current()->push(std::move(e)); }
    // The press and the release need a frame each, so that the UI sees the button go down and then
    // up. Afterwards the pointer stays at p, which later hover checks and bare presses rely on.
    void clickAt(Vector2 p) {
        push(InputEvent::mouseMove(p));
        push(InputEvent::mouseDown(0));
        frames(1);
        push(InputEvent::mouseUp(0));
        frames(1);
    }

    // Holds the key for one frame only, too short for the navigation repeat to start, so one tap
    // is one move.
    void tap(KeyCode key) {
        push(InputEvent::keyDown(key));
        frames(1);
        push(InputEvent::keyUp(key));
        frames(1);
    }
    Dropdown& dropdown(int optionCount, Vector2 at) {
        Dropdown& d = element<Dropdown>("Choice", at, {200, 30});
        for (int i = 0; i < optionCount; ++i) d.options.push_back({"Option " + std::to_string(i), {}});
        return d;
    }
    static Rect bounds(GameObject* g) { return screenBounds(rectTransformOf(*g)); }
    // Whether `inner` lies within `outer` (a thousandth of a pixel of slack).
    static bool within(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 1e-3f && inner.y >= outer.y - 1e-3f &&
               inner.max().x <= outer.max().x + 1e-3f && inner.max().y <= outer.max().y + 1e-3f;
    }

    EventSystem* events = nullptr;
    StandaloneInputModule* module = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(Ui, AButtonIsClickedByPointerAndBySubmit) {
    Button& b = element<Button>("Play", {100, 50}, {160, 40});
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    frames(1);

    clickAt(screen({100, 50}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events->selected(), &b.gameObject()) << "a press selects it";

    // Pressed on the button, released beside it: no click.
    push(InputEvent::mouseDown(0));
    frames(1);
    // The button is 160 wide around x 100, so it spans 20 to 180 and a release at 400 is well
    // outside. The press before it landed on the button because clickAt had left the pointer
    // there.
    push(InputEvent::mouseMove(screen({400, 50})));
    push(InputEvent::mouseUp(0));
    frames(1);
    EXPECT_EQ(clicks, 1);

    // Submit goes to whatever is selected, so the button is selected by hand instead of depending
    // on what the release beside it left behind.
    events->setSelected(&b.gameObject());
    push(InputEvent::keyDown(KeyCode::Return));
    frames(1);
    EXPECT_EQ(clicks, 2);

    b.setInteractable(false);
    clickAt(screen({100, 50}));
    EXPECT_EQ(clicks, 2) << "not interactable";
}

TEST_F(Ui, AClickBoundInDataCallsTheRegisteredMethodWithItsArgument) {
    Button& b = element<Button>("Slot", {0, 0}, {100, 100});
    UiProbe& probe = GameObject::create("Menu").addComponent<UiProbe>();
    PersistentCall call;
    call.target = &probe;
    call.method = "hit";
    call.argument = PersistentCall::Int;
    call.intValue = 7;
    b.onClick.calls.push_back(call);
    // The copy differs only in its method name. Both calls run on the same click, and the single 7
    // recorded shows that the good one ran once and the unknown one reached nothing.
    PersistentCall missing = call;
    missing.method = "nothing";
    b.onClick.calls.push_back(missing);
    frames(1);
    clickAt(screen({0, 0}));
    EXPECT_EQ(probe.values, std::vector<int>{7});
    EXPECT_TRUE(log_->contains("[UiEvent] UiProbe has no registered method 'nothing'"));
}

TEST_F(Ui, NavigationMovesTheSelectionWithRepeatDelayAndRate) {
    std::vector<Button*> column;
    for (int i = 0; i < 4; ++i)
        column.push_back(&element<Button>("B" + std::to_string(i), {0, 150.0f - 100.0f * i}, {100, 40}));
    Button& side = element<Button>("Side", {300, 150}, {100, 40});
    events->setSelected(&column[0]->gameObject());
    frames(1);

    // Gives the place in the column of the selected button, or -1 when the selection is elsewhere,
    // for instance on the side button.
    auto selectedIndex = [&] {
        for (int i = 0; i < 4; ++i)
            if (events->selected() == &column[static_cast<std::size_t>(i)]->gameObject()) return i;
        return -1;
    };
    push(InputEvent::keyDown(KeyCode::DownArrow));
    std::vector<int> seen;
    // The key is pushed down once and stays down, so later moves come from the repeat timer alone.
    // Entry f is f / 90 s after the first move: 0.5 s is 45 frames, so entry 44 still shows 1 and
    // entry 45 shows 2; 0.1 s is 9 more, so entry 53 shows 2 and entry 54 shows 3.
    for (int f = 0; f < 60; ++f) {
        frames(1);
        seen.push_back(selectedIndex());
    }
    // At 90 frames a second: a move at once, the first repeat after 0.5 s, the next 0.1 s later.
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[44], 1);
    EXPECT_EQ(seen[45], 2);
    EXPECT_EQ(seen[53], 2);
    EXPECT_EQ(seen[54], 3);
    EXPECT_EQ(seen[59], 3) << "nothing below the last";
    // Letting go ends the repeat, so the held down arrow can't mix with the right arrow pressed
    // next.
    push(InputEvent::keyUp(KeyCode::DownArrow));
    frames(1);

    // Explicit navigation goes where it is told.
    column[3]->navigationMode = Selectable::Explicit;
    column[3]->selectOnRight = &side;
    push(InputEvent::keyDown(KeyCode::RightArrow));
    frames(1);
    EXPECT_EQ(events->selected(), &side.gameObject());
    EXPECT_TRUE(side.isSelected());
    EXPECT_FALSE(column[3]->isSelected());
    EXPECT_EQ(module->cancelButtonName(), "Cancel");
}

TEST_F(Ui, ADropdownShowsAListAndChangesItsValue) {
    Dropdown& d = element<Dropdown>("Resolution", {0, 200}, {200, 30});
    d.options = {{"800 x 600", {}}, {"1280 x 720", {}}, {"1920 x 1080", {}}};
    GameObject& caption = GameObject::create("Label");
    caption.transform().setParent(&d.transform(), false);
    rectTransformOf(caption).stretch();
    Text& label = caption.addComponent<Text>();
    // The drop-down writes the chosen option's text into this label. The first frame already fills
    // it with option 0, and that doesn't count as a change: the list of changes later holds the
    // click's 2 alone.
    d.captionText = &label;
    std::vector<int> changes;
    d.onValueChanged.add([&](int v) { changes.push_back(v); });
    frames(1);
    EXPECT_EQ(label.text, "800 x 600");

    clickAt(screen({0, 200}));
    ASSERT_TRUE(d.isExpanded());
    ASSERT_EQ(d.items().size(), 3u);
    EXPECT_EQ(events->selected(), d.items()[0]);
    // Items hang below the drop-down, 30 units each: the third is centred 15 + 60 below its bottom edge.
    clickAt(screen({0, 200 - 15 - 15 - 60}));
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(d.shownLabel(), "1920 x 1080");
    EXPECT_EQ(label.text, "1920 x 1080");
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(findObjectsOfType<Dropdown>().size(), 1u);
    EXPECT_EQ(find("Dropdown List"), nullptr) << "the list is gone";

    // Opened and closed beside it: no change; out-of-range values are clamped.
    clickAt(screen({0, 200}));
    clickAt(screen({-500, -300}));
    EXPECT_FALSE(d.isExpanded());
    // With three options 9 is clamped to 2, the value already held, so no change is reported. The
    // call with false after it does alter the value but keeps quiet, which is why the recorded
    // changes are still the single 2.
    d.setValue(9);
    EXPECT_EQ(d.value, 2);
    d.setValue(0, false);
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(Ui, CancelClosesAnOpenListFirstAndOnlyThenReachesTheScreen) {
    Dropdown& d = dropdown(3, {0, 200});
    d.value = 1;
    CancelReader& page = GameObject::create("Page").addComponent<CancelReader>();
    // The page polls for cancel in its own update, apart from the event system, so the module has
    // to hide a cancel that the list has used. Otherwise one Escape would close both the list and
    // the screen behind it.
    page.module = module;
    frames(1);
    clickAt(screen({0, 200}));
    ASSERT_TRUE(d.isExpanded());
    // The list opens with the current option, 1, selected, so one step down selects item 2. That
    // moves the selection only; the value would change on submit or click, which is why Escape can
    // still leave it at 1.
    tap(KeyCode::DownArrow);
    EXPECT_EQ(events->selected(), d.items()[2]);

    tap(KeyCode::Escape);
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value, 1) << "cancel keeps the value";
    EXPECT_EQ(events->selected(), &d.gameObject());
    EXPECT_EQ(page.cancels, 0) << "the list took the cancel";

    tap(KeyCode::Escape);
    EXPECT_EQ(page.cancels, 1) << "with the list closed the screen reads it";
}

TEST_F(Ui, ALongListScrollsAndKeepsTheSelectionInView) {
    Dropdown& d = dropdown(20, {0, 300});
    // Twenty rows of 30 units make a list 600 high, of which a view of 150 shows five. Option 12
    // lies beyond the first five, so opening the list has to scroll to it.
    d.maxListHeight = 150;
    d.value = 12;
    frames(1);
    d.show();
    ScrollRect* scroll = d.listScroll();
    ASSERT_NE(scroll, nullptr);
    const Rect view = scroll->viewRect();
    EXPECT_FLOAT_EQ(view.height, 150);
    EXPECT_TRUE(within(bounds(d.items()[12]), view)) << "the chosen option shows when opened";

    // Down to the last: the selection stays in view and the list stops at its end.
    for (int i = 13; i < 20; ++i) {
        tap(KeyCode::DownArrow);
        ASSERT_EQ(events->selected(), d.items()[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(within(bounds(d.items()[static_cast<std::size_t>(i)]), view)) << i;
    }
    tap(KeyCode::DownArrow);
    EXPECT_EQ(events->selected(), d.items()[19]) << "nothing below the last option";
    // The last row's lower edge sits exactly on the view's lower edge, so the list has not
    // scrolled past its end.
    EXPECT_FLOAT_EQ(bounds(d.items()[19]).y, view.y);

    // The wheel scrolls back up, no further than the first option.
    push(InputEvent::mouseMove({view.center().x, view.center().y}));
    for (int i = 0; i < 30; ++i) {
        push(InputEvent::wheel({0, 1}));
        frames(1);
    }
    EXPECT_FLOAT_EQ(bounds(d.items()[0]).max().y, view.max().y);
    // The wheel moved the view but not the selection, which is still the last item, 19, now out of
    // sight. The up arrow therefore goes to 18, and the list must scroll down again to show it.
    tap(KeyCode::UpArrow);
    EXPECT_EQ(events->selected(), d.items()[18]);
    EXPECT_TRUE(within(bounds(d.items()[18]), view)) << "a move brings the selection back into view";

    // An option scrolled out of view below the list is not hit: the click goes beside the list.
    const Rect hidden = bounds(d.items()[19]);
    // This point is 10 pixels under the view, inside the rectangle of the last row that the view
    // cuts off. The raycast must pass over that row and find the blocker, whose click closes the
    // list and leaves the value at 12.
    const Vector2 below{view.center().x, view.y - 10};
    ASSERT_TRUE(hidden.contains(below));
    ASSERT_EQ(UiSystem::current()->raycast(below)->name(), "Blocker");
    clickAt(below);
    EXPECT_FALSE(d.isExpanded());
    EXPECT_EQ(d.value, 12);
}

TEST_F(Ui, AScrollViewClipsItsContentInDrawingAndHitTests) {
    ScrollRect& scroll = element<ScrollRect>("View", {0, 0}, {200, 100});
    GameObject& content = GameObject::create("Content");
    content.transform().setParent(&scroll.transform(), false);
    rectTransformOf(content).setSizeDelta({200, 300});
    content.addComponent<Image>();
    scroll.content = &rectTransformOf(content);
    Button& inside = element<Button>("Inside", {0, 0}, {100, 40}, &content.transform());
    Button& cut = element<Button>("Cut", {0, 50}, {100, 40}, &content.transform());
    Button& outside = element<Button>("Outside", {0, 120}, {100, 40}, &content.transform());
    Text& label = GameObject::create("Label").addComponent<Text>();
    label.transform().setParent(&outside.transform(), false);
    rectTransformOf(label.gameObject()).stretch();
    label.text = "gone";
    frames(1);

    // The view spans y 310..410 on screen; "Cut" spans 390..430.
    const std::vector<DrawList> lists = UiSystem::current()->drawLists();
    // The view is centred at (640, 360) and 200 x 100 in size, which gives the clip rectangle
    // (540, 310) to (740, 410) checked below. "Inside" spans y 340 to 380 and needs no clipping,
    // "Outside" starts at 460 and is dropped, and the content, 300 high, is clipped.
    ASSERT_EQ(lists.size(), 1u);
    std::map<std::string, const DrawElement*> drawn;
    for (const DrawElement& e : lists[0].elements) drawn[e.source->gameObject().name()] = &e;
    EXPECT_EQ(drawn.count("Outside"), 0u);
    EXPECT_EQ(drawn.count("Label"), 0u) << "a text beyond the view has no glyph left";
    ASSERT_EQ(drawn.count("Inside"), 1u);
    EXPECT_FALSE(drawn["Inside"]->clipped);
    EXPECT_FALSE(drawn["View"]->clipped) << "the viewport itself is no content";
    ASSERT_EQ(drawn.count("Cut"), 1u);
    EXPECT_TRUE(drawn["Cut"]->clipped);
    EXPECT_EQ(drawn["Cut"]->clipMin, Vector2(540, 310));
    EXPECT_EQ(drawn["Cut"]->clipMax, Vector2(740, 410));
    EXPECT_TRUE(drawn["Content"]->clipped);

    UiSystem& ui = *UiSystem::current();
    EXPECT_EQ(ui.raycast(screen({0, 0})), &inside.gameObject());
    // Both this point and the next lie on "Cut", which spans y 390 to 430. The first is at 405,
    // under the view's upper edge at 410; the second is at 425, above it, and nothing else is
    // there to be hit.
    EXPECT_EQ(ui.raycast(screen({0, 45})), &cut.gameObject()) << "the part of it in view";
    EXPECT_EQ(ui.raycast(screen({0, 65})), nullptr) << "the part of it beyond the view";
    int clicks = 0;
    outside.onClick.add([&] { ++clicks; });
    clickAt(screen({0, 120}));
    EXPECT_EQ(clicks, 0);

    // Scrolled into view, the same button draws and takes the click.
    scroll.setContentPosition({0, -120});
    // Moving the content down by 120 brings "Outside" from 120 to the centre and takes "Inside" to
    // -120, below the view. That is the point tried last, where "Inside" can be hit only once
    // clipping is off.
    frames(1);
    clickAt(screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    scroll.setEnabled(false);
    EXPECT_EQ(ui.raycast(screen({0, -120})), &inside.gameObject()) << "a disabled scroll view clips nothing";
}

TEST_F(Ui, SubmitAndClickPressAButtonAlike) {
    Button& b = element<Button>("Play", {0, 0}, {160, 40});
    Image& img = *b.getComponent<Image>();
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    frames(1);
    auto click = [&] { clickAt(screen({0, 0})); };
    auto submit = [&] {
        events->setSelected(&b.gameObject());
        push(InputEvent::keyDown(KeyCode::Return));
        frames(1);
        push(InputEvent::keyUp(KeyCode::Return));
        frames(1);
    };
    const struct {
        const char* how;
        // The two lambdas have different types, and std::function lets one table hold both.
        std::function<void()> press;
        bool interactable;
        int clicks;
    } cases[] = {
        {"click", click, true, 1},
        {"submit", submit, true, 1},
        {"click", click, false, 0},
        {"submit", submit, false, 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.how) + (c.interactable ? "" : " (not interactable)");
        // The listener holds this counter by reference, so it is reset for each case, not declared
        // anew. Clearing the selection as well keeps the previous case from leaking into this one.
        clicks = 0;
        events->setSelected(nullptr);
        b.setInteractable(c.interactable);
        c.press();
        EXPECT_EQ(clicks, c.clicks) << what;
        EXPECT_EQ(b.isPressed(), c.interactable) << what << ": the pressed state shows for a moment";
        EXPECT_EQ(img.tint(), c.interactable ? b.pressedColor : b.disabledColor) << what;
        // The pressed state outlasts the release and wears off within these 15 frames, a sixth of
        // a second at 90 frames a second. After a click the pointer is still over the button, so
        // the selected colour must win over the hover colour.
        frames(15);
        EXPECT_FALSE(b.isPressed()) << what;
        EXPECT_EQ(img.tint(), c.interactable ? b.selectedColor : b.disabledColor) << what;
        EXPECT_TRUE(b.isSelected() || !c.interactable) << what;
        push(InputEvent::mouseMove(screen({400, 300})));
        frames(1);
    }
}

TEST_F(Ui, AScreenPointMapsIntoARectOrFails) {
    CanvasScaler& scaler = canvas->gameObject().addComponent<CanvasScaler>();
    scaler.scaleFactor = 2;
    RectTransform& r = rectTransformOf(element<Button>("Box", {100, 50}, {200, 100}).gameObject());
    frames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
    // The anchored offset (100, 50) is doubled by the scale and added to the screen centre: 640 +
    // 200 = 840 and 360 + 100 = 460.
    EXPECT_EQ(Vector2(r.transform().position()), Vector2(840, 460)) << "world space is screen pixels";

    Vector2 local;
    ASSERT_TRUE(r.screenPointToLocal({940, 460}, local));
    EXPECT_EQ(local, Vector2(50, 0));
    EXPECT_TRUE(r.containsScreenPoint({940, 460}));
    // Mapping back divides by the scale: (1140 - 840) / 2 = 150 and (360 - 460) / 2 = -50. A point
    // outside the rectangle still maps; only the containment test, with a half width of 100, turns
    // it down.
    ASSERT_TRUE(r.screenPointToLocal({1140, 360}, local));
    EXPECT_EQ(local, Vector2(150, -50));
    EXPECT_FALSE(r.containsScreenPoint({1140, 360})) << "outside the 200 x 100 rectangle";

    RectTransform& loose = rectTransformOf(GameObject::create("NoCanvas"));
    // A marker value: without a canvas the mapping must fail and leave its output untouched.
    local = {1, 1};
    EXPECT_FALSE(loose.screenPointToLocal({10, 10}, local));
    EXPECT_EQ(local, Vector2(1, 1));

    // Scaling with the screen: 1280 x 720 against 800 x 600, halfway between width and height.
    scaler.uiScaleMode = CanvasScaler::ScaleWithScreenSize;
    scaler.matchWidthOrHeight = 0.5f;
    frames(1);
    // The width ratio is 1280 / 800 = 1.6 and the height ratio 720 / 600 = 1.2. Halfway is their
    // geometric mean, about 1.386, not the average 1.4, and the canvas is then about 924 units
    // wide.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.6f * 1.2f), 1e-5);
    EXPECT_NEAR(canvas->getComponent<RectTransform>()->size().x, 1280 / std::sqrt(1.92f), 1e-3);

    // Stretched anchors follow the parent's size, and a moved Transform moves the anchored position.
    RectTransform& bar = rectTransformOf(element<Slider>("Bar", {0, 0}, {0, 0}).gameObject());
    // With the anchors at the parent's left and right edges, the size delta is added to the
    // parent's width, so -20 leaves the bar 20 units narrower than the canvas.
    bar.setAnchors({0, 0}, {1, 0});
    bar.setSizeDelta({-20, 40});
    EXPECT_NEAR(bar.size().x, 1280 / std::sqrt(1.92f) - 20, 1e-3);
    bar.transform().setLocalPosition(bar.transform().localPosition() + Vector3(5, 0, 0));
    frames(1);
    EXPECT_EQ(bar.anchoredPosition, Vector2(5, 0));
}

TEST_F(Ui, PointerOverUiDoesNotReachTheColliderBehind) {
    element<Button>("Overlay", {0, 0}, {200, 200});
    UiProbe& target = GameObject::create("Crate").addComponent<UiProbe>();
    auto& collider = target.gameObject().addComponent<physics::BoxCollider2D>();
    std::vector<Vector2> asked;
    UiSystem& ui = *UiSystem::current();
    // Both hooks are replaced, so neither a camera nor a physics query takes part and only the
    // routing of the pointer is tested. A screen point becomes a world point at a hundredth of its
    // size: x 640 + 400 = 1040 gives 10.4.
    ui.setScreenToWorld([](Vector2 s, int) { return std::optional<Vector2>(s * 0.01f); });
    ui.setClickColliderAt([&](const UiSystem::WorldPointOfLayer& world) {
        asked.push_back(*world(0));
        physics::Physics2D::sendPointerClick(collider);
    });
    frames(1);

    clickAt(screen({0, 0}));
    EXPECT_EQ(target.colliderClicks, 0);
    EXPECT_TRUE(asked.empty());

    clickAt(screen({400, 0}));
    EXPECT_EQ(target.colliderClicks, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NEAR(asked[0].x, 10.4f, 1e-4);

    push(InputEvent::touch(3, engine::input::TouchPhase::Began, screen({400, 100})));
    frames(1);
    // The count has already risen while the finger is still down, so a collider click comes with
    // the press and does not wait for the release.
    EXPECT_EQ(target.colliderClicks, 2) << "touches are pointers too";
    push(InputEvent::touch(3, engine::input::TouchPhase::Ended, screen({400, 100})));
    frames(1);
}

// No frame is run in this test, so each change to the hierarchy or to an enabled state must show
// in the list at once.
TEST_F(Ui, CanvasesAreListedWhileEnabledInLookupOrder) {
    UiSystem& ui = *UiSystem::current();
    auto canvasNamed = [](const std::string& name) -> Canvas& {
        GameObject& g = GameObject::create(name);
        rectTransformOf(g);
        return g.addComponent<Canvas>();
    };
    Canvas& second = canvasNamed("Second");
    Canvas& nested = canvasNamed("Nested");
    nested.transform().setParent(&second.transform(), false);
    using List = std::vector<Canvas*>;
    EXPECT_EQ(ui.rootCanvases(), (List{canvas, &second})) << "a nested canvas is no root";

    second.transform().setSiblingIndex(0);
    EXPECT_EQ(ui.rootCanvases(), (List{&second, canvas})) << "the order follows the hierarchy";
    canvas->setEnabled(false);
    EXPECT_EQ(ui.rootCanvases(), (List{&second}));
    second.gameObject().setActive(false);
    EXPECT_EQ(ui.rootCanvases(), (List{})) << "an inactive object's canvas leaves the list";
    second.gameObject().setActive(true);
    canvas->setEnabled(true);
    EXPECT_EQ(ui.rootCanvases(), (List{&second, canvas}));

    // A later scene's canvases come after; a destroyed canvas is gone.
    SceneManager::setActiveScene(&SceneManager::createScene("Later"));
    // The new canvas goes into the scene just made active. Index 0 puts it first among that
    // scene's roots only, so it still follows the canvases of the earlier scene.
    Canvas& later = canvasNamed("Later");
    later.transform().setSiblingIndex(0);
    EXPECT_EQ(ui.rootCanvases(), (List{&second, canvas, &later}));
    // The nested canvas goes with its parent and does not turn up as a root. Neither second nor
    // nested may be used after this line.
    destroyImmediate(second.gameObject());
    EXPECT_EQ(ui.rootCanvases(), (List{canvas, &later}));
}

TEST_F(Ui, SliderToggleAndPointerEventsFollowThePointer) {
    Slider& s = element<Slider>("Volume", {0, 0}, {200, 20});
    int pressed = 0, released = 0;
    std::vector<float> values;
    s.onPointerPressed.add([&] { ++pressed; });
    s.onPointerReleased.add([&] { ++released; });
    s.onValueChanged.add([&](float v) { values.push_back(v); });
    Toggle& t = element<Toggle>("Pad", {0, -100}, {40, 40});
    frames(1);

    push(InputEvent::mouseMove(screen({50, 0})));
    push(InputEvent::mouseDown(0));
    frames(1);
    // The slider is 200 wide around 0, so its left end is at -100 and the pointer at 50 gives (50
    // + 100) / 200 = 0.75.
    EXPECT_FLOAT_EQ(s.value, 0.75f);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(s.isPressed());
    push(InputEvent::mouseMove(screen({-100, 0})));
    frames(1);
    EXPECT_FLOAT_EQ(s.value, 0) << "dragging past the end clamps";
    push(InputEvent::mouseUp(0));
    frames(1);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0}));

    // The press on the slider also selected it, so the arrow key goes there and steps the value
    // from 0 to 0.1.
    push(InputEvent::keyDown(KeyCode::RightArrow));
    frames(1);
    EXPECT_FLOAT_EQ(s.value, 0.1f) << "moving while selected steps the value";

    std::vector<bool> flips;
    t.onValueChanged.add([&](bool on) { flips.push_back(on); });
    clickAt(screen({0, -100}));
    EXPECT_FALSE(t.isOn);
    EXPECT_TRUE(t.isHovered());
    push(InputEvent::mouseMove(screen({600, 300})));
    frames(1);
    EXPECT_FALSE(t.isHovered());
    EXPECT_EQ(flips, std::vector<bool>{false});
}

TEST_F(Ui, TextLaysOutOneQuadPerShownCharacter) {
    GameObject& g = GameObject::create("Credits");
    g.transform().setParent(&canvas->transform(), false);
    RectTransform& r = rectTransformOf(g);
    r.sizeDelta = {400, 200};
    Text& text = g.addComponent<Text>();
    text.text = "Hi <b>you</b>\n<color=#ff0000>r</color>ed";
    text.fontSize = 20;
    frames(1);
    EXPECT_EQ(text.shownText(), "Hi you\nred");
    const TextLayout lay = text.layout();
    // The tags yield no quads, but the space and the line break do: "Hi you", the break and "red"
    // make 10 characters of 4 corners. Glyph 3 is thus the bold "y" and glyph 7 the red "r".
    ASSERT_EQ(lay.vertexCount(), 4 * 10);
    EXPECT_EQ(lay.lineCount, 2);
    EXPECT_TRUE(lay.glyphs[3].bold);
    EXPECT_EQ(lay.glyphs[7].color, Color(1, 0, 0));
    EXPECT_LT(lay.vertex(4 * 7).y, lay.vertex(0).y - 15) << "the second line lies below the first";
    EXPECT_NEAR(lay.vertex(0).x, -200, 3) << "upper left alignment starts at the left edge";
    EXPECT_LT(lay.vertex(0).y, 100);
    EXPECT_GT(lay.vertex(0).y, 75);
    EXPECT_EQ(lay.vertex(4 * 2), lay.vertex(4 * 2 + 2)) << "a space has an empty quad";

    text.alignment = TextAnchor::UpperRight;
    // Glyph 5 is the "u" that ends the first line, and its right side must meet the rectangle's
    // right edge at 400 / 2 = 200.
    EXPECT_NEAR(text.layout().glyphs[5].vertices[1].x, 200, 3);

    text.horizontalOverflow = Text::Wrap;
    text.text = "aaaa bbbb cccc";
    // The size passed in stands in for the object's own 400 x 200 for this call only, and at 70
    // wide each word takes its own line.
    EXPECT_EQ(text.layout(Vector2{70, 100}).lineCount, 3) << "words wrap at spaces";

    const std::vector<DrawList> lists = UiSystem::current()->drawLists();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].elements.size(), 1u);
    EXPECT_EQ(lists[0].elements[0].kind, DrawElement::Kind::Text);
    // The draw list is built from the text as it is now, without a frame in between: three words
    // of 4 letters and two spaces make 14 glyphs.
    EXPECT_EQ(lists[0].elements[0].glyphs.size(), 14u);
    // The first corner is the lower left one: 640 - 200 = 440 and 360 - 100 = 260.
    EXPECT_EQ(lists[0].elements[0].corners[0], Vector2(440, 260));
}

} // namespace
