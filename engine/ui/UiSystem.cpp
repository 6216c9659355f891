/*
 * Runs the UI's share of a frame and answers what is drawn where. Canvases and event systems
 * register themselves here; input lays out the canvases, lets the current event system process,
 * then passes presses that hit no graphic on to colliders. layers sorts the active graphics back
 * to front, and both hit-testing and drawing start from it: raycastAll walks it backwards for the
 * topmost hit, drawLists forwards for painting. Layers are rebuilt on each call, so hierarchy
 * changes need no notification.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine::ui {

ENGINE_MODULE(UiSystem, 20)

UiSystem::UiSystem(Engine&) {}

UiSystem* UiSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<UiSystem>() : nullptr;
}

std::optional<Vector2> UiSystem::screenToWorld(Vector2 screen, int layer) const {
    return screenToWorld_ ? screenToWorld_(screen, layer) : screen;
}

void UiSystem::input() {
    // Layout comes first so that the hit tests of the event system and of clickColliders see
    // rectangles that fit the current screen size.
    layoutCanvases();
    if (EventSystem* es = eventSystem()) es->process();
    clickColliders();
}

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    // Also sweeps out references whose canvas is gone.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    // Few canvases, and the hierarchy may have changed since they were enabled: ordered on each call.
    std::vector<std::pair<std::vector<int>, Canvas*>> placed;
    for (const Ref<Canvas>& ref : canvases_)
        if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas())
            placed.emplace_back(lookupPlace(c->gameObject()), c);
    // The places compare element by element and a prefix sorts first, so {0, 1} comes before {0,
    // 1, 2} and {0, 2}.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    out.reserve(placed.size());
    for (const auto& p : placed) out.push_back(p.second);
    return out;
}

void UiSystem::layoutCanvases() {
    const Vector2 screen = input::Input::screenSize();
    for (Canvas* c : rootCanvases()) c->layout(screen);
}

std::vector<UiSystem::Layer> UiSystem::layers() const {
    std::vector<Layer> out;
    auto rank = [&](const Canvas& c) {
        return sortingLayerValue_ ? sortingLayerValue_(c.sortingLayerName) : 0;
    };
    // Depth-first over a canvas' subtree; a nested canvas that sorts on its own opens a layer of its own.
    std::function<void(GameObject&, std::size_t)> walk = [&](GameObject& g, std::size_t layer) {
        // Ends the whole branch: nothing below an inactive object is drawn or hit.
        if (!g.activeInHierarchy()) return;
        // The last test keeps a canvas from opening a second layer when the walk starts on the
        // object whose layer was just pushed.
        if (Canvas* c = g.getComponent<Canvas>();
            c && c->isActiveAndEnabled() && c->sortsOnItsOwn() && c != out[layer].canvas) {
            out.push_back({rank(*c), c->sortingOrder, out.size(), c, {}});
            // layer is an index, because push_back may move the elements of out, and a by-value
            // parameter, so siblings visited later still add to the parent's layer.
            layer = out.size() - 1;
        }
        // An object's graphics go in before those of its children, so children are painted over
        // their parent.
        for (Graphic* gr : g.getComponents<Graphic>())
            if (gr->isActiveAndEnabled()) out[layer].graphics.push_back(gr);
        for (Transform* child : g.transform().children()) walk(child->gameObject(), layer);
    };
    for (Canvas* c : rootCanvases()) {
        out.push_back({rank(*c), c->sortingOrder, out.size(), c, {}});
        walk(c->gameObject(), out.size() - 1);
    }
    // The stable sort leaves layers with equal rank and order in hierarchy order, the later one on
    // top. Pairs of rank and order (1, 0), (0, 5), (0, 1) become (0, 1), (0, 5), (1, 0).
    std::stable_sort(out.begin(), out.end(), [](const Layer& a, const Layer& b) {
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        return a.order < b.order;
    });
    return out;
}

std::vector<Graphic*> UiSystem::raycastAll(Vector2 screen) const {
    std::vector<Graphic*> hits;
    const std::vector<Layer> all = layers();
    for (auto l = all.rbegin(); l != all.rend(); ++l)
        for (auto g = l->graphics.rbegin(); g != l->graphics.rend(); ++g)
            if ((*g)->hitBy(screen)) hits.push_back(*g);
    return hits;
}

GameObject* UiSystem::raycast(Vector2 screen) const {
    std::vector<Graphic*> hits = raycastAll(screen);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

namespace {

// Whether a quad's bounding box lies inside (1), partly inside (0) or outside (-1) a rectangle.
template <class Corners>
int placeIn(const Corners& corners, const Rect& clip) {
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A box that only touches an edge counts as outside. For a clip from 0 to 100 on both axes, a
    // box spanning x 100 to 120 gives -1, and one spanning 90 to 120 with y inside gives 0.
    if (hi.x <= clip.x || lo.x >= clip.max().x || hi.y <= clip.y || lo.y >= clip.max().y) return -1;
    return clip.contains(lo) && clip.contains(hi) ? 1 : 0;
}

// Cuts an element to a scroll view's viewport; false when nothing of it shows. A text draws only its
// glyphs, so they alone decide.
bool clipTo(DrawElement& e, const Rect& clip) {
    bool inside = true;
    if (e.kind == DrawElement::Kind::Text) {
        std::erase_if(e.glyphs, [&](const DrawGlyph& g) { return placeIn(g.corners, clip) < 0; });
        // Also drops a text that had no glyphs to begin with.
        if (e.glyphs.empty()) return false;
        inside = std::all_of(e.glyphs.begin(), e.glyphs.end(),
                             [&](const DrawGlyph& g) { return placeIn(g.corners, clip) > 0; });
    } else {
        const int place = placeIn(e.corners, clip);
        if (place < 0) return false;
        inside = place > 0;
    }
    // Set only when something crosses the edge; an element wholly in view is left unclipped,
    // though the bounds are filled in either way.
    e.clipped = !inside;
    e.clipMin = clip.min();
    e.clipMax = clip.max();
    return true;
}

} // namespace

std::vector<DrawList> UiSystem::drawLists() const {
    std::vector<DrawList> out;
    for (const Layer& l : layers()) {
        DrawList d;
        d.canvas = l.canvas;
        d.sortingLayerName = l.canvas->sortingLayerName;
        d.sortingOrder = l.canvas->sortingOrder;
        for (const Graphic* g : l.graphics) {
            // Marks where this graphic's elements start, so its clip rectangle is not applied to
            // those of earlier graphics in the same list.
            const std::size_t first = d.elements.size();
            g->appendDraw(d);
            if (const std::optional<Rect> clip = clipRectOf(g->transform())) {
                auto kept =
                    std::remove_if(d.elements.begin() + static_cast<std::ptrdiff_t>(first), d.elements.end(),
                                   [&](DrawElement& e) { return !clipTo(e, *clip); });
                d.elements.erase(kept, d.elements.end());
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

void UiSystem::clickColliders() {
    if (!clickColliderAt_) return;
    std::vector<Vector2> presses;
    if (input::Input::getMouseButtonDown(0)) presses.push_back(input::Input::mousePosition());
    for (int i = 0; i < input::Input::touchCount(); ++i) {
        const input::Touch t = input::Input::getTouch(i);
        // Only the frame in which a touch begins counts, matching getMouseButtonDown, so holding a
        // finger down does not click again.
        if (t.phase == input::TouchPhase::Began) presses.push_back(t.position);
    }
    for (Vector2 p : presses) {
        if (!raycast(p)) // else the UI took this pointer
            clickColliderAt_([this, p](int layer) { return screenToWorld(p, layer); });
    }
}

void UiSystem::addEventSystem(EventSystem* es) {
    // Removing it first keeps one entry per event system and moves one that registers again to the
    // end, where it becomes current.
    removeEventSystem(es);
    eventSystems_.emplace_back(es);
}

void UiSystem::removeEventSystem(EventSystem* es) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& r) { return !r || r.get() == es; });
}

EventSystem* UiSystem::eventSystem() const {
    // Searched from the newest back, skipping destroyed and inactive ones, so an older event
    // system takes over when the latest is disabled.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* es = it->get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

} // namespace engine::ui
