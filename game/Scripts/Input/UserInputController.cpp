/*
 * Maps physical keys to ten named actions and tells listeners when those actions are pressed or
 * released. Bindings and captions are loaded from a JSON file on awake, replaced by defaults when
 * the file is absent or unusable, and written back after a change and on destruction. Each update
 * first serves a pending request to capture a key, then walks the listeners of each action, newest
 * first, until one of them claims the event. Names, default keys, record fields and captions are
 * tied together by their index alone.
 */
#include "game/Scripts/Input/UserInputController.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/data/PlainJson.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFile.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Input/UserInputRx.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Other/AppSettings.h"

#include <algorithm>
#include <optional>

// Before every per-frame step, so that the readers of UserInputRx see this frame's events.
ENGINE_REGISTER(UserInputController, -1000)

using engine::input::Input;
using engine::input::KeyCode;

// The index of a name here is also its index in both default tables, in RecordLists and in
// Captions, so a change of order must be made in all of them. The names are also the keys looked
// up in the saved file.
const std::array<std::string, 10> UserInputController::VirtualKeys = {
    "Left", "Right", "Up", "Down", "Sprint", "Jump", "Lantern", "Interact", "Throw", "Pause"};

namespace {

constexpr std::array<KeyCode, 10> DefaultPrimaries = {
    KeyCode::A,     KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::LeftShift,
    KeyCode::Space, KeyCode::Q, KeyCode::E, KeyCode::F, KeyCode::Escape};
// Raw key codes in the order of VirtualKeys: the first, 276, belongs to "Left", and KeyToCaption
// shows it as the left arrow.
constexpr std::array<int, 10> DefaultSecondaries = {276, 275, 273, 274, 335, 330, 332, 331, 333, 337};

// Member pointers let loading and saving reach the record's field for an action by index instead
// of naming ten fields twice.
constexpr std::array<std::vector<int> UserInputController::UIC_data::*, 10> RecordLists = {
    &UserInputController::UIC_data::Left,    &UserInputController::UIC_data::Right,
    &UserInputController::UIC_data::Up,      &UserInputController::UIC_data::Down,
    &UserInputController::UIC_data::Sprint,  &UserInputController::UIC_data::Jump,
    &UserInputController::UIC_data::Lantern, &UserInputController::UIC_data::Interact,
    &UserInputController::UIC_data::Throw,   &UserInputController::UIC_data::Pause};

// "controls.json" is a few hundred bytes; anything far larger is not one.
constexpr std::size_t ControlsFileLimit = 64 * 1024;

// Gives -1 for a name outside the ten; such a name can have bindings and listeners but has no
// place in Captions.
int indexOf(const std::string& virtualKey) {
    const auto& keys = UserInputController::VirtualKeys;
    auto it = std::find(keys.begin(), keys.end(), virtualKey);
    return it == keys.end() ? -1 : static_cast<int>(it - keys.begin());
}

// Finds a list by a linear search and gives null when the name has no entry yet, which callers use
// to decide whether to create one.
template <class V>
std::vector<V>* listOf(UserInputController::NamedLists<V>& lists, const std::string& name) {
    for (auto& [n, list] : lists)
        if (n == name) return &list;
    return nullptr;
}
template <class V>
const std::vector<V>* listOf(const UserInputController::NamedLists<V>& lists, const std::string& name) {
    // The cast only reuses the search above; nothing is modified, and the result is const again on
    // return.
    return listOf(const_cast<UserInputController::NamedLists<V>&>(lists), name);
}

bool hasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes of non-ASCII characters would be negative where char is signed
        // and would pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// A single lower-case ASCII letter in upper case, as the default captions show letters.
std::string upperLetter(std::string text) {
    if (text.size() == 1 && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Characters of UTF-8 text: the bytes that do not continue a character.
std::size_t characterCount(const std::string& text) {
    // A continuation byte has the top bits 10. The letter é is stored as C3 A9: C3 counts, A9 does
    // not, which gives one character.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

bool nameContains(KeyCode key, std::string_view part) {
    return engine::input::keyName(key).find(part) != std::string::npos;
}

// What makes the file unusable, or nothing when it holds a complete record.
std::optional<std::string> damageOf(const std::string& text) {
    std::string where;
    const auto json = engine::io::parseJson(text, where);
    if (!json) return "malformed JSON at " + where;
    // All ten actions need at least one known key. A single bad entry rejects the whole file, so
    // bindings are never half loaded.
    for (const std::string& name : UserInputController::VirtualKeys) {
        auto it = json->find(name);
        if (it == json->end() || !it->is_array() || it->empty()) return "no bindings for \"" + name + "\"";
        for (const auto& code : *it)
            if (!code.is_number_integer() || !engine::input::isKnownKey(code.get<int>()))
                return "an unknown key code for \"" + name + "\"";
    }
    auto captions = json->find("Captions");
    if (captions == json->end() || !captions->is_array() || captions->size() < 10)
        return std::string("fewer than ten captions");
    return std::nullopt;
}

} // namespace

void UserInputController::awake() {
    // The path must be set before loading, since loading reads from it and may at once write
    // defaults to it.
    filePath = engine::io::join(Veskal::AppSettings::dataPathCompact(), "controls.json");
    LoadMePls();
    engine::SceneManager::sceneLoaded().add(this, &UserInputController::OnSceneLoaded);
    // Receivers created before the controller found none to register with.
    for (UserInputRx* rx : engine::findObjectsOfType<UserInputRx>(true))
        if (!rx->uic) rx->Attach(*this);
}

void UserInputController::start() { TakeGamepadFlag(); }

void UserInputController::update() { HandleVirtualKeys(); }

void UserInputController::onDestroy() {
    // Saved while the bindings are still in place. The scene handler is removed last, so that
    // later scene loads do not call a destroyed object.
    SaveMePls();
    VirtualKeyListeners.clear();
    engine::SceneManager::sceneLoaded().remove(this, &UserInputController::OnSceneLoaded);
}

void UserInputController::OnSceneLoaded(engine::Scene&, engine::LoadSceneMode) { TakeGamepadFlag(); }

void UserInputController::TakeGamepadFlag() {
    // Without a Settings object the flag keeps its value. It is read again after each scene load,
    // as that may bring in another one.
    if (const auto* settings = engine::findObjectOfType<Veskal::Settings>()) useGP = settings->gamepad;
}

void UserInputController::LoadMePls() {
    MappedVirtualKeys.clear();
    const engine::io::ReadResult read = engine::io::readFile(filePath, ControlsFileLimit);
    // A missing file is the normal first start and gives no warning, unlike a damaged one. Both
    // end in ResetToDefaults, which also writes the file.
    if (read.status == engine::io::ReadStatus::Missing) {
        ResetToDefaults();
        return;
    }
    std::optional<std::string> damage;
    UIC_data data;
    // The checks run in order and the first failure is the one reported. The conversion into the
    // record is tried only on text that damageOf accepts; it catches what that leaves open, such
    // as a caption that is not text.
    if (read.status != engine::io::ReadStatus::Ok)
        damage = "cannot be read: " + read.problem;
    else if (!(damage = damageOf(read.content)) && !engine::data::fromJson(read.content, data))
        damage = "a value of the wrong type";
    if (damage) {
        engine::Log::warning("[UserInputController] " + filePath + ": " + *damage +
                             "; the default bindings are used");
        ResetToDefaults();
        return;
    }
    Captions.assign(data.Captions.begin(), data.Captions.begin() + 10);
    // The caption is passed with each code but stored only with the first. For the codes 276 and
    // 275 the first creates the list and sets the caption, the second is just appended.
    for (std::size_t i = 0; i < VirtualKeys.size(); ++i)
        for (int code : data.*RecordLists[i])
            MapVirtualKey(static_cast<KeyCode>(code), VirtualKeys[i], Captions[i]);
}

void UserInputController::SaveMePls() {
    UIC_data data;
    // Only the ten known actions are written; bindings under another name last until the
    // controller is gone.
    for (std::size_t i = 0; i < VirtualKeys.size(); ++i)
        if (const auto* list = listOf(MappedVirtualKeys, VirtualKeys[i]))
            for (KeyCode k : *list) (data.*RecordLists[i]).push_back(static_cast<int>(k));
    data.Captions = Captions;
    engine::io::createDirectories(engine::io::parentPath(filePath));
    if (!engine::io::writeTextAtomic(filePath, engine::data::toJson(data)))
        engine::Log::error("[UserInputController] cannot write " + filePath);
}

void UserInputController::ResetToDefaults() {
    // Cleared first, because mapping appends: old keys would stay in front and the old captions
    // would be kept.
    MappedVirtualKeys.clear();
    for (std::size_t i = 0; i < VirtualKeys.size(); ++i)
        MapVirtualKeyAuto(DefaultPrimaries[i], VirtualKeys[i]);
    // A second pass puts these keys at order 1, behind the primaries at order 0.
    for (std::size_t i = 0; i < VirtualKeys.size(); ++i)
        MapVirtualKeyAuto(static_cast<KeyCode>(DefaultSecondaries[i]), VirtualKeys[i]);
    SaveMePls();
}

void UserInputController::MapVirtualKey(KeyCode key, const std::string& name, const std::string& caption) {
    std::vector<KeyCode>* list = listOf(MappedVirtualKeys, name);
    // Only the key that creates the list sets the action's caption. Later keys are appended with
    // no test for duplicates.
    if (!list) {
        list = &MappedVirtualKeys.emplace_back(name, std::vector<KeyCode>{}).second;
        if (int i = indexOf(name); i >= 0)
            Captions[static_cast<std::size_t>(i)] = StoredCaption(key, caption);
    }
    list->push_back(key);
}

void UserInputController::MapVirtualKeyAuto(KeyCode key, const std::string& name) {
    MapVirtualKey(key, name, KeyToCaption(key));
}

UserInputController::KeyCode UserInputController::GetKeyCode(const std::string& virtualKey, int order) const {
    const std::vector<KeyCode>* list = listOf(MappedVirtualKeys, virtualKey);
    // An unknown name, a negative order and an order past the end all give Unbound, so callers
    // need no range check.
    if (!list || order < 0 || static_cast<std::size_t>(order) >= list->size()) return Unbound;
    return (*list)[static_cast<std::size_t>(order)];
}

std::string UserInputController::GetKeyString(const std::string& virtualKey, int order) const {
    // Order 0 shows the stored caption, which may be the character the player typed; the other
    // orders derive theirs from the key code.
    if (int i = indexOf(virtualKey); order == 0 && i >= 0) return Captions[static_cast<std::size_t>(i)];
    return KeyToCaption(GetKeyCode(virtualKey, order));
}

void UserInputController::SetKeyCode(const std::string& virtualKey, int order, KeyCode kcode,
                                     const std::string& caption) {
    ENGINE_ASSERT(order >= 0);
    // Gives an unmapped name an Unbound entry at order 0, so that the lookup below cannot return
    // null.
    if (!listOf(MappedVirtualKeys, virtualKey)) MapVirtualKey(Unbound, virtualKey, caption);
    if (int i = indexOf(virtualKey); order == 0 && i >= 0)
        Captions[static_cast<std::size_t>(i)] = StoredCaption(kcode, caption);
    std::vector<KeyCode>& list = *listOf(MappedVirtualKeys, virtualKey);
    const auto at = static_cast<std::size_t>(order);
    // Growing the list fills the gap with the same key: with one binding present, setting order 3
    // leaves four entries, the last three being kcode.
    if (at < list.size())
        list[at] = kcode;
    else
        list.resize(at + 1, kcode);
    SaveMePls();
}

void UserInputController::RegisterVirtualKeyListener(IKeyListener& keyListener, const std::string& name) {
    engine::Ref<IKeyListener> ref(&keyListener);
    ENGINE_ASSERT(ref); // a listener is an engine object
    std::vector<engine::Ref<IKeyListener>>* list = listOf(VirtualKeyListeners, name);
    if (!list)
        list = &VirtualKeyListeners.emplace_back(name, std::vector<engine::Ref<IKeyListener>>{}).second;
    // References to destroyed listeners are dropped here, and a second registration under the same
    // name adds nothing. The position in the list matters, as dispatch starts from its end.
    std::erase_if(*list, [](const engine::Ref<IKeyListener>& r) { return !r; });
    if (std::find(list->begin(), list->end(), ref) == list->end()) list->push_back(ref);
}

void UserInputController::UnregisterVirtualKeyListener(IKeyListener& keyListener, const std::string& name) {
    if (auto* list = listOf(VirtualKeyListeners, name))
        std::erase_if(*list, [&](const engine::Ref<IKeyListener>& r) { return r == &keyListener; });
}

void UserInputController::UnregisterMe(IKeyListener& keyListener) {
    // Only the inner lists shrink and the entries themselves stay, so the loop over them remains
    // valid.
    for (auto& entry : VirtualKeyListeners) UnregisterVirtualKeyListener(keyListener, entry.first);
}

bool UserInputController::IsListening(const std::string& name, const IKeyListener* listener) const {
    // Dispatch asks this just before each call, because an earlier handler may have unregistered
    // or destroyed the listener. A null listener gives false.
    const auto* list = listOf(VirtualKeyListeners, name);
    return listener && list && std::find(list->begin(), list->end(), listener) != list->end();
}

void UserInputController::PushVirtualKeyEvent(const std::string& key, bool pushed) {
    const auto* list = listOf(VirtualKeyListeners, key);
    if (!list) return;
    // The copy keeps the loop valid when a handler changes the list. In contrast to
    // DispatchToListeners, listeners are called in order of registration and their answers are
    // ignored, so none can stop the event.
    const std::vector<engine::Ref<IKeyListener>> snapshot = *list;
    for (const auto& ref : snapshot)
        if (IKeyListener* l = ref.get(); IsListening(key, l)) l->HandleKey(key, pushed);
}

void UserInputController::PushVirtualKeyPressedEvent(const std::string& key) {
    PushVirtualKeyEvent(key, true);
}

void UserInputController::PushVirtualKeyReleasedEvent(const std::string& key) {
    PushVirtualKeyEvent(key, false);
}

void UserInputController::HandleVirtualKeys() {
    if (anyKeyPressed) {
        // When several keys go down in one frame, the one with the lowest code is captured. With
        // no press the request stays pending.
        for (int c = 0; c <= engine::input::maxKeyCode; ++c) {
            const auto key = static_cast<KeyCode>(c);
            if (!Input::getKeyDown(key)) continue;
            const std::string typed = Input::inputString();
            // Several characters typed with the press cannot name one key: the capture waits for a
            // later press, and only this frame's releases still reach the listeners.
            if (characterCount(typed) > 1) {
                DispatchToListeners(false);
                return;
            }
            tmpstrany = CapturedCaption(key, typed);
            // The request is cleared before the call, so it fires once and the callback can ask
            // for another capture without having it wiped afterwards.
            anyKeyPressed2 = std::move(anyKeyPressed);
            anyKeyPressed = nullptr;
            // A local copy is called, so the running function survives if anyKeyPressed2 is
            // replaced during the call.
            const AnyKeyPressed callback = anyKeyPressed2;
            callback(key, tmpstrany);
            break;
        }
    }
    // Runs after a capture too, so the captured press also reaches the listeners, through the
    // bindings as the callback left them.
    DispatchToListeners(true);
}

void UserInputController::DispatchToListeners(bool downs) {
    // Handlers may register and unregister listeners and change bindings: walk copies. A listener
    // unregistered meanwhile is not called; one registered meanwhile hears the next frame.
    const NamedLists<engine::Ref<IKeyListener>> lists = VirtualKeyListeners;
    for (const auto& [name, listeners] : lists) {
        // Looked up in the live bindings, so a change made by a handler already applies to the
        // names that follow.
        const std::vector<KeyCode>* bound = listOf(MappedVirtualKeys, name);
        if (!bound || listeners.empty()) continue;
        const std::vector<KeyCode> codes = *bound;
        // Reset for each name: a listener that claims one action does not block the others.
        leaveEarly = false;
        // Walks backwards, so the listener registered last is asked first and can keep the event
        // from older ones by returning true.
        for (auto it = listeners.rbegin(); it != listeners.rend() && !leaveEarly; ++it) {
            IKeyListener* listener = it->get();
            if (!IsListening(name, listener)) continue;
            // The first bound key with an event ends this loop, so two keys of one action that go
            // down together count as one press.
            for (KeyCode code : codes) {
                // With the gamepad off, its keys stay bound but are passed over here.
                if (!useGP && nameContains(code, "Joystick")) continue;
                // When downs is false a press is skipped, yet a release of the same key is still
                // found by the test further down.
                if (downs && Input::getKeyDown(code)) {
                    leaveEarly = listener->HandleKey(name, true);
                    // A tap within one frame is a press and a release; the press alone would leave
                    // the key held until its next release.
                    if (Input::getKeyUp(code) && !Input::getKey(code))
                        leaveEarly = listener->HandleKey(name, false) || leaveEarly;
                    break;
                }
                if (Input::getKeyUp(code)) {
                    leaveEarly = listener->HandleKey(name, false);
                    break;
                }
            }
        }
    }
}

std::string UserInputController::CapturedCaption(KeyCode key, const std::string& typed) {
    // Text that would be invisible as a caption falls back to the key's name. Otherwise the typed
    // character is shown: "a" becomes "A", and "5" typed on a keypad key becomes "Kp 5".
    if (typed.empty() || typed == " " || hasControlCharacter(typed)) return KeyToCaption(key);
    const std::string character = upperLetter(typed);
    return nameContains(key, "Keypad") ? "Kp " + character : character;
}

std::string UserInputController::StoredCaption(KeyCode key, const std::string& caption) {
    // Captions from the file or from callers pass through here, so an empty one is replaced by the
    // key's default.
    if (caption.empty() || hasControlCharacter(caption)) return KeyToCaption(key);
    return upperLetter(caption);
}

std::string UserInputController::KeyToCaption(KeyCode key) {
    const int c = static_cast<int>(key);
    switch (c) {
    case 12: return "Clr";
    case 13: return "Enter";
    case 19: return "Pause/Break";
    case 27: return "Esc";
    case 32: return "Space";
    case 127: return "Del";
    case 296: return "-";
    default: break;
    }
    // In these ranges the code is the ASCII character itself: 38 gives "&". Code 37 is left out
    // and gets its caption from the engine's name at the end.
    if ((c >= 33 && c <= 36) || (c >= 38 && c <= 64) || (c >= 91 && c <= 96))
        return std::string(1, static_cast<char>(c));
    // The digit is the distance from 256, so 261 gives "Kp 5".
    if (c >= 256 && c <= 265) return "Kp " + std::to_string(c - 256);
    // This table and those below are indexed by the code minus the first code of their range, and
    // each must have one entry per code: 266 to 272 needs seven.
    static const std::array<const char*, 7> keypad = {"Kp .", "Kp /",     "Kp *", "Kp -",
                                                      "Kp +", "Kp Enter", "Kp ="};
    if (c >= 266 && c <= 272) return keypad[static_cast<std::size_t>(c - 266)];
    static const std::array<const char*, 9> arrowsAndMoves = {"↑",    "↓",   "→",      "←",       "Ins",
                                                              "Home", "End", "PageUp", "PageDown"};
    if (c >= 273 && c <= 281) return arrowsAndMoves[static_cast<std::size_t>(c - 273)];
    static const std::array<const char*, 6> modifiers = {"RShift",   "LShift", "RControl",
                                                         "LControl", "RAlt",   "LAlt"};
    if (c >= 303 && c <= 308) return modifiers[static_cast<std::size_t>(c - 303)];
    static const std::array<const char*, 7> mouse = {"Lmb",     "Rmb",     "Mmb",    "Mouse 3",
                                                     "Mouse 4", "Mouse 5", "Mouse 6"};
    if (c >= 323 && c <= 329) return mouse[static_cast<std::size_t>(c - 323)];
    std::string name = engine::input::keyName(key);
    // Codes not handled above use the engine's name, with a leading side shortened to its initial:
    // LeftX would become LX.
    if (name.starts_with("Right")) return "R" + name.substr(5);
    if (name.starts_with("Left")) return "L" + name.substr(4);
    return name;
}
