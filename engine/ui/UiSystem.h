#pragma once
// The UI module: each frame's input step lays the canvases over the screen, lets the current event
// system deliver its pointer, selection and navigation events, then sends "pointer clicked" to the
// collider under a pointer that went down over no UI element. Runs after the input module and before
// every update. Also hit-tests UI graphics and builds the canvases' draw lists for the renderer.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::ui {

class Canvas;
class EventSystem;
class Graphic;

class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine);

    // The running engine's UI system, or null.
    static UiSystem* current();

    void input() override;

    // Where a pointer lies in the world for what is on one layer; nullopt where nothing draws the layer.
    using WorldPointOfLayer = std::function<std::optional<Vector2>(int layer)>;
    using ScreenToWorld = std::function<std::optional<Vector2>(Vector2 screen, int layer)>;

    // Seams the render and physics modules set when the modules connect:
    // a screen point to the world point of what is drawn there on a layer (default: the same numbers
    // for every layer), through the camera that draws the layer;
    void setScreenToWorld(ScreenToWorld fn) { screenToWorld_ = std::move(fn); }
    std::optional<Vector2> screenToWorld(Vector2 screen, int layer) const;
    // "pointer clicked" to the collider under a pointer, each candidate tested at its layer's point, if
    // one is there (default: none is);
    void setClickColliderAt(std::function<void(const WorldPointOfLayer&)> fn) {
        clickColliderAt_ = std::move(fn);
    }
    // the rank of a sorting layer by name (default: 0 for every name).
    void setSortingLayerValue(std::function<int(const std::string&)> fn) {
        sortingLayerValue_ = std::move(fn);
    }

    // Places every canvas over the current screen (see input::InputSystem::screenSize).
    void layoutCanvases();
    // The graphics a pointer at this screen point hits, topmost first.
    std::vector<Graphic*> raycastAll(Vector2 screen) const;
    // The object of the topmost graphic hit, or null.
    GameObject* raycast(Vector2 screen) const;
    // One list per canvas that sorts on its own, back to front.
    std::vector<DrawList> drawLists() const;

    // Canvases register while enabled on an active object; the UI finds them here, not by a search.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    // The enabled root canvases on active objects, in lookup order (scenes in load order, then
    // depth-first).
    std::vector<Canvas*> rootCanvases() const;

    // Event systems register while enabled; the most recent one is current.
    void addEventSystem(EventSystem* es);
    void removeEventSystem(EventSystem* es);
    EventSystem* eventSystem() const;

private:
    struct Layer {
        int layerValue;
        int order;
        std::size_t sequence;
        Canvas* canvas;
        std::vector<Graphic*> graphics;
    };
    std::vector<Layer> layers() const;
    void clickColliders();

    ScreenToWorld screenToWorld_;
    std::function<void(const WorldPointOfLayer&)> clickColliderAt_;
    std::function<int(const std::string&)> sortingLayerValue_;
    std::vector<Ref<Canvas>> canvases_; // in the order enabled
    std::vector<Ref<EventSystem>> eventSystems_;
};

} // namespace engine::ui
