#pragma once
// The event system: the selected object, and the input module that turns pointers (mouse and
// touches), navigation axes and submit/cancel buttons into UI events. It runs in the frame's input
// step, so every UI event of a frame is delivered before the game's updates.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/EventData.h"

#include <map>
#include <string>
#include <vector>

namespace engine::ui {

class BaseInputModule;

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem, Component)
    ENGINE_FIELDS(firstSelected, sendNavigationEvents, pixelDragThreshold)

    Ref<GameObject> firstSelected;
    bool sendNavigationEvents = true;
    int pixelDragThreshold = 10;

    // The event system that runs this frame's UI events (the most recently enabled), or null.
    static EventSystem* current();

    GameObject* selected() const { return selected_.get(); }
    // Selects an object: deselect to the old one, select to the new one. Ignored while a selection
    // change is being delivered.
    void setSelected(GameObject* object);
    // The module that processed the latest frame, or null.
    BaseInputModule* currentModule() const { return module_.get(); }
    // Picks the module and lets it process this frame's input (called by the UI system).
    void process();

    void onEnable() override;
    void onDisable() override;
    void start() override;

private:
    Ref<GameObject> selected_;
    Ref<BaseInputModule> module_;
    bool selecting_ = false;
};

class BaseInputModule : public Component {
    ENGINE_COMPONENT(BaseInputModule, Component)

    // Whether it wants to run this frame; the first enabled module that wants to runs.
    virtual bool shouldActivateModule() { return isActiveAndEnabled(); }
    // Called when it takes over from another module (or none).
    virtual void activateModule() {}
    virtual void deactivateModule() {}
    // Delivers this frame's events.
    virtual void process() {}

    EventSystem* eventSystem() const { return getComponent<EventSystem>(); }
};

// The standard module: mouse and touches as pointers; navigation by the raw values of two named axes
// with a repeat delay and rate; submit and cancel by named buttons, sent to the selected object (a
// handler that sets the event's `used` takes the cancel from the screens, see cancelDown).
class StandaloneInputModule : public BaseInputModule {
    ENGINE_COMPONENT(StandaloneInputModule, BaseInputModule)
    ENGINE_FIELDS(horizontalAxis, verticalAxis, submitButton, cancelButton, inputActionsPerSecond,
                  repeatDelay)

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float inputActionsPerSecond = 10;
    float repeatDelay = 0.5f;

    // The name of the button that cancels.
    const std::string& cancelButtonName() const { return cancelButton; }
    // Whether cancel went down this frame and no UI element took it (an open drop-down list closes on
    // it): what a screen reads to close itself.
    bool cancelDown() const;

    void activateModule() override;
    void deactivateModule() override;
    void process() override;

    // The pointer state of a pointer id (-1 the mouse), or null when it never showed.
    const PointerEvent* pointer(int pointerId) const;

private:
    void processPointer(PointerEvent& p, bool pressed, bool released, Vector2 position, Vector2 scroll);
    void updateHover(PointerEvent& p, GameObject* hit);
    void processPress(PointerEvent& p, GameObject* hit);
    void processRelease(PointerEvent& p, GameObject* hit);
    void processDrag(PointerEvent& p);
    bool sendNavigation();

    std::map<int, PointerEvent> pointers_;
    std::map<int, std::vector<Ref<GameObject>>> hovered_;
    double previousActionTime_ = 0;
    Vector2 lastMoveVector_;
    int consecutiveMoves_ = 0;
    int cancelTakenFrame_ = -1;
};

} // namespace engine::ui
