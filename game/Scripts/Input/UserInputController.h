#pragma once
// The ten virtual keys ("Left", "Right", "Up", "Down", "Sprint", "Jump", "Lantern", "Interact", "Throw",
// "Pause"): their bindings (a primary and a secondary key code each, kept in "controls.json" in the
// persistent data folder), the per-frame dispatch of key events to listeners (newest first, a listener
// may consume an event), the one-shot capture of the next key press for the rebinding page, and the
// short captions shown for keys. Key code 296 (F15) stands for no binding and is shown as "-".

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/input/KeyCode.h"
#include "game/Scripts/Interfaces/IKeyListener.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class UserInputController : public engine::Component {
    ENGINE_COMPONENT(UserInputController, engine::Component)

public:
    using KeyCode = engine::input::KeyCode;
    using AnyKeyPressed = std::function<void(KeyCode key, std::string caption)>;
    // A name and its list, in the order the lists were created.
    template <class V>
    using NamedLists = std::vector<std::pair<std::string, std::vector<V>>>;

    // The virtual keys in their fixed order (the index of Captions and of the file's lists).
    static const std::array<std::string, 10> VirtualKeys;
    static constexpr KeyCode Unbound = KeyCode::F15;

    // The content of "controls.json": the codes bound to each virtual key ([0] primary, [1] secondary)
    // and the primary captions in the order of the virtual keys.
    struct UIC_data {
        ENGINE_RECORD(UIC_data)
        std::vector<int> Left, Right, Up, Down, Sprint, Jump, Lantern, Interact, Throw, Pause;
        std::vector<std::string> Captions;
        ENGINE_FIELDS(Left, Right, Up, Down, Sprint, Jump, Lantern, Interact, Throw, Pause, Captions)
    };

    // Armed: the next key press is captured and handed to it once (then anyKeyPressed2 holds it).
    AnyKeyPressed anyKeyPressed;
    AnyKeyPressed anyKeyPressed2;
    std::string filePath;
    // Gamepad codes are dispatched; follows the settings' gamepad flag.
    bool useGP = true;
    // The event being dispatched was consumed.
    bool leaveEarly = false;
    // Caption of the last captured key.
    std::string tmpstrany;
    NamedLists<KeyCode> MappedVirtualKeys;
    NamedLists<engine::Ref<IKeyListener>> VirtualKeyListeners;
    std::vector<std::string> Captions{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    ENGINE_FIELDS(filePath, useGP, leaveEarly, tmpstrany, Captions)

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Binds the contents of "controls.json", or the defaults (written back) when it is missing or damaged.
    void LoadMePls();
    // Writes the bindings and captions to "controls.json", replacing the file.
    void SaveMePls();
    // Binds the default primaries, then the default secondaries, and saves.
    void ResetToDefaults();
    void MapVirtualKey(KeyCode key, const std::string& name, const std::string& caption);
    void MapVirtualKeyAuto(KeyCode key, const std::string& name);
    // The code at position order of the virtual key's list; Unbound when there is none.
    KeyCode GetKeyCode(const std::string& virtualKey, int order) const;
    // The stored caption for order 0 of one of the ten, else the caption of GetKeyCode.
    std::string GetKeyString(const std::string& virtualKey, int order) const;
    // Binds kcode at position order (appending it until the list reaches that position) and saves.
    void SetKeyCode(const std::string& virtualKey, int order, KeyCode kcode, const std::string& caption);

    void RegisterVirtualKeyListener(IKeyListener& keyListener, const std::string& name);
    void UnregisterVirtualKeyListener(IKeyListener& keyListener, const std::string& name);
    void UnregisterMe(IKeyListener& keyListener);
    // Delivers an event of the virtual key to all its listeners in registration order, ignoring answers.
    void PushVirtualKeyEvent(const std::string& key, bool pushed);
    void PushVirtualKeyPressedEvent(const std::string& key);
    void PushVirtualKeyReleasedEvent(const std::string& key);

    // The frame's capture and listener events.
    void HandleVirtualKeys();

    // The short caption of a key ("A", "Space", "Kp 5", "LShift", "Lmb", "-" for Unbound).
    static std::string KeyToCaption(KeyCode key);

private:
    // The caption a key press is shown with, from the text typed with it.
    static std::string CapturedCaption(KeyCode key, const std::string& typed);
    // The caption to store for a key: its own caption in place of empty or invisible text.
    static std::string StoredCaption(KeyCode key, const std::string& caption);
    // Delivers the frame's key events to the listeners; only key-ups when downs is false.
    void DispatchToListeners(bool downs);
    void TakeGamepadFlag();
    void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    bool IsListening(const std::string& name, const IKeyListener* listener) const;
};
