#pragma once
// The standard virtual key listener: whether a virtual key is held, and whether it went down in this
// frame, for the input facade, the main menu and the credits. It registers with the controller when
// either of them is created second.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IKeyListener.h"

#include <map>
#include <string>

class UserInputController;

class UserInputRx : public engine::Component, public IKeyListener {
    ENGINE_COMPONENT(UserInputRx, engine::Component)

public:
    UserInputRx();

    engine::Ref<UserInputController> uic;
    std::map<std::string, bool> _held;
    std::map<std::string, bool> _hit;
    ENGINE_FIELDS(uic)

    void awake() override;
    // Clears the went-down flags after every per-frame step has read them.
    void lateUpdate() override;
    void onDestroy() override;

    // Records the event; never consumes it.
    bool HandleKey(std::string key, bool down) override;
    // The virtual key went down in this frame.
    bool GetButtonDown(const std::string& key) const;
    // The virtual key is held.
    bool GetButton(const std::string& key) const;

    // Takes the controller and registers for the ten virtual keys.
    void Attach(UserInputController& controller);
};
