/*
 * Keeps two flags per virtual key, fed by the controller through HandleKey: one follows the last
 * down or up event, the other is set by a down event and lasts until lateUpdate clears it. Other
 * code polls both through the two getters.
 */
#include "game/Scripts/Input/UserInputRx.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Input/UserInputController.h"

// Last in late update: every per-frame step has read this frame's went-down flags.
ENGINE_REGISTER(UserInputRx, 20000)

UserInputRx::UserInputRx() {
    // Seeds all ten names, so both maps hold every key as false before the first event.
    for (const std::string& key : UserInputController::VirtualKeys) {
        _held[key] = false;
        _hit[key] = false;
    }
}

void UserInputRx::awake() {
    UserInputController* controller = uic.get();
    if (!controller) controller = engine::findObjectOfType<UserInputController>();
    // Without a controller yet, the controller attaches this receiver when it is created.
    if (controller) Attach(*controller);
}

void UserInputRx::Attach(UserInputController& controller) {
    uic = &controller;
    for (const std::string& key : UserInputController::VirtualKeys)
        controller.RegisterVirtualKeyListener(*this, key);
}

void UserInputRx::lateUpdate() {
    for (auto& [key, hit] : _hit) hit = false;
}

void UserInputRx::onDestroy() {
    // Attach registered this object under each key; UnregisterMe needs no key name.
    if (UserInputController* controller = uic.get()) controller->UnregisterMe(*this);
}

bool UserInputRx::HandleKey(std::string key, bool down) {
    _held[key] = down;
    // An up event leaves this flag alone: after a down and an up in one frame, held is false but
    // the press is still seen.
    if (down) _hit[key] = true;
    return false;
}

bool UserInputRx::GetButtonDown(const std::string& key) const {
    auto it = _hit.find(key);
    // Looked up with find, so an unknown name answers false and adds no entry.
    return it != _hit.end() && it->second;
}

bool UserInputRx::GetButton(const std::string& key) const {
    auto it = _held.find(key);
    return it != _held.end() && it->second;
}
