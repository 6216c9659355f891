/*
 * Checks how UserInputController ties virtual keys such as "Jump" to key codes, keeps the bindings
 * in a JSON file and passes key events on. Bindings are loaded when the controller is created and
 * saved when a key is set or the controller is destroyed, so a test prepares the file first and
 * creates a new controller to read it back. For dispatch, tests queue events and step frames,
 * while one probe records what it hears as a listener and another what it reads by polling
 * UserInputRx.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Input/UserInputController.h"
#include "game/Scripts/Input/UserInputRx.h"
#include "game/Scripts/Managers/Settings.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using engine::input::InputEvent;
using engine::input::InputSystem;
using engine::input::KeyCode;

// A listener that writes what it hears into a shared journal as "<who>:<key>:<down|up>".
class KeysListenerProbe : public Component, public IKeyListener {
    ENGINE_COMPONENT(KeysListenerProbe, Component)

    std::string who;
    // Not owned. The probes of a test share one journal, so it also shows the order between
    // listeners. Set it before the first key arrives.
    std::vector<std::string>* journal = nullptr;
    bool consume = false;
    // Runs after the entry is written and before the event goes on, so a test can change the
    // registrations in the middle of a dispatch. It may stay empty.
    std::function<void()> onKey;

    bool HandleKey(std::string key, bool state) override {
        journal->push_back(who + ":" + key + (state ? ":down" : ":up"));
        if (onKey) onKey();
        return consume;
    }
};
ENGINE_REGISTER(KeysListenerProbe)

// Reads the receiver in the update step, as the input facade does, one entry per frame.
class KeysReadProbe : public Component {
    ENGINE_COMPONENT(KeysReadProbe, Component)

    std::string key;
    std::vector<bool> down, held;

    void update() override {
        // Looked up in every update, so the receiver may be added to this object after the probe,
        // but it has to be there before the first frame.
        auto* rx = getComponent<UserInputRx>();
        down.push_back(rx->GetButtonDown(key));
        held.push_back(rx->GetButton(key));
    }
};
ENGINE_REGISTER(KeysReadProbe)

namespace {

// The exact text the controller writes for its defaults, compared character by character, so key
// order and the lack of spaces matter. Each list holds the primary code, then the secondary.
// Captions follow the same key order and belong to the primary codes: entry 5, "Space", is Jump's.
const std::string defaultsJson =
    R"({"Left":[97,276],"Right":[100,275],"Up":[119,273],"Down":[115,274],)"
    R"("Sprint":[304,335],"Jump":[32,330],"Lantern":[113,332],"Interact":[101,331],)"
    R"("Throw":[102,333],"Pause":[27,337],)"
    R"("Captions":["A","D","W","S","LShift","Space","Q","E","F","Esc"]})";

class Keys : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
    std::string file() const { return io::join(io::persistentDataPath(), "controls.json"); }
    std::string fileText() const { return io::readText(file()).value_or(""); }
    // The directory may not exist yet, so it is made first. A failed ASSERT leaves only this
    // helper; the test goes on with the failure recorded.
    void writeFile(const std::string& text) {
        io::createDirectories(io::persistentDataPath());
        ASSERT_TRUE(io::writeTextAtomic(file(), text));
    }
    // The bindings are loaded within this call, so a test that needs its own file calls writeFile
    // first.
    UserInputController& controller() {
        return GameObject::create("Input").addComponent<UserInputController>();
    }
    // The probe is filled in before it is registered. The order of calls matters: the listener
    // registered last hears a key first.
    KeysListenerProbe& listener(UserInputController& uic, const std::string& who, const std::string& key) {
        auto& l = GameObject::create(who).addComponent<KeysListenerProbe>();
        l.who = who;
        l.journal = &journal;
        uic.RegisterVirtualKeyListener(l, key);
        return l;
    }
    // Only queues the event, which is handled in the next stepped frame. Several pushes before one
    // frames(1) arrive together, in the order pushed.
    void push(InputEvent e) { InputSystem::current()->push(std::move(e)); }

    std::vector<std::string> journal;
};

TEST_F(Keys, NoFileBindsAndWritesTheDefaults) {
    auto& uic = controller();
    struct Row {
        const char* key;
        int primary;
        const char* caption;
        int secondary;
        const char* secondaryCaption;
    };
    // Joystick captions count from 330: code 335 is button 335 - 330 = 5, and Pause's 337 is
    // button 7.
    const Row rows[] = {
        {"Left", 97, "A", 276, "←"},
        {"Right", 100, "D", 275, "→"},
        {"Up", 119, "W", 273, "↑"},
        {"Down", 115, "S", 274, "↓"},
        {"Sprint", 304, "LShift", 335, "JoystickButton5"},
        {"Jump", 32, "Space", 330, "JoystickButton0"},
        {"Lantern", 113, "Q", 332, "JoystickButton2"},
        {"Interact", 101, "E", 331, "JoystickButton1"},
        {"Throw", 102, "F", 333, "JoystickButton3"},
        {"Pause", 27, "Esc", 337, "JoystickButton7"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(static_cast<int>(uic.GetKeyCode(r.key, 0)), r.primary) << r.key;
        EXPECT_EQ(static_cast<int>(uic.GetKeyCode(r.key, 1)), r.secondary) << r.key;
        EXPECT_EQ(uic.GetKeyString(r.key, 0), r.caption) << r.key;
        EXPECT_EQ(uic.GetKeyString(r.key, 1), r.secondaryCaption) << r.key;
    }
    // Throw has two codes, so order 2 is past its end; an unknown key gives the same 296 and "-".
    EXPECT_EQ(static_cast<int>(uic.GetKeyCode("Throw", 2)), 296);
    EXPECT_EQ(uic.GetKeyString("Throw", 2), "-");
    EXPECT_EQ(static_cast<int>(uic.GetKeyCode("NoSuchKey", 0)), 296);
    EXPECT_EQ(uic.GetKeyString("NoSuchKey", 0), "-");
    EXPECT_EQ(fileText(), defaultsJson);
    EXPECT_EQ(log_->count(LogLevel::Warning), 0) << "a first start is no fault";
}

TEST_F(Keys, KeyCaptions) {
    // No single formula gives these captions. Keypad digits count from 256, so 265 is Kp 9, and
    // mouse buttons from 323, so 329 is Mouse 6, yet 323 itself is Lmb. Code 91 shows its
    // character, while 37 and 123 are spelled out.
    const std::pair<int, const char*> cases[] = {
        {12, "Clr"},         {13, "Enter"},
        {19, "Pause/Break"}, {27, "Esc"},
        {32, "Space"},       {127, "Del"},
        {33, "!"},           {37, "Percent"},
        {48, "0"},           {57, "9"},
        {64, "@"},           {91, "["},
        {96, "`"},           {256, "Kp 0"},
        {265, "Kp 9"},       {266, "Kp ."},
        {271, "Kp Enter"},   {272, "Kp ="},
        {277, "Ins"},        {281, "PageDown"},
        {296, "-"},          {303, "RShift"},
        {308, "LAlt"},       {323, "Lmb"},
        {325, "Mmb"},        {329, "Mouse 6"},
        {8, "Backspace"},    {9, "Tab"},
        {282, "F1"},         {309, "RCommand"},
        {311, "LWindows"},   {123, "LCurlyBracket"},
        {97, "A"},           {362, "Joystick1Button12"},
    };
    for (auto [code, caption] : cases)
        EXPECT_EQ(UserInputController::KeyToCaption(static_cast<KeyCode>(code)), caption) << code;
}

TEST_F(Keys, BindingsSurviveTheFileAndCaptionsAreStoredVisible) {
    auto& uic = controller();
    uic.SetKeyCode("Jump", 0, KeyCode::Q, "q");
    uic.SetKeyCode("Lantern", 0, KeyCode::Backspace, "\b");
    uic.SetKeyCode("Interact", 0, KeyCode::Return, "");
    // Only order 0 stores a caption, so the "Kp 5" read back below is derived from the key code.
    uic.SetKeyCode("Throw", 1, KeyCode::Keypad5, "Kp 5");
    destroyImmediate(uic.gameObject());

    auto& again = controller();
    EXPECT_EQ(again.GetKeyCode("Jump", 0), KeyCode::Q);
    EXPECT_EQ(again.GetKeyString("Jump", 0), "Q") << "letters are stored upper case";
    EXPECT_EQ(again.GetKeyString("Lantern", 0), "Backspace") << "an invisible caption takes the key's own";
    EXPECT_EQ(again.GetKeyString("Interact", 0), "Enter");
    EXPECT_EQ(again.GetKeyCode("Throw", 1), KeyCode::Keypad5);
    EXPECT_EQ(again.GetKeyString("Throw", 1), "Kp 5");
    EXPECT_EQ(again.GetKeyCode("Pause", 1), KeyCode{337});
    const auto json = nlohmann::json::parse(fileText());
    EXPECT_EQ(json["Jump"], nlohmann::json({113, 330}));
    EXPECT_EQ(json["Captions"][5], "Q");

    // A stored caption that would be invisible is shown as its key's.
    std::string text = defaultsJson;
    // The 7 is the length of the two quoted letters and their comma, 3 + 1 + 3. In a raw string
    // the replacement is a backslash and a t, which the JSON parser turns into a tab.
    text.replace(text.find(R"("Q","E")"), 7, R"("\t","")");
    destroyImmediate(again.gameObject()); // which saves its bindings
    // Written only after the old controller is gone, because its save would overwrite this text.
    writeFile(text);
    auto& third = controller();
    EXPECT_EQ(third.GetKeyString("Lantern", 0), "Q");
    EXPECT_EQ(third.GetKeyString("Interact", 0), "E");
}

TEST_F(Keys, ADamagedFileGivesTheDefaultsOneWarningAndIsRewritten) {
    // Returns an edited copy of the defaults. The piece to replace must occur there, since
    // otherwise find gives npos and replace throws std::out_of_range; a new format of the defaults
    // means new cases too.
    auto replaced = [](const std::string& from, const std::string& to) {
        std::string t = defaultsJson;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", R"({"Left":[97,276],)"},
        {"not an object", "[1,2]"},
        {"a list missing", replaced(R"("Pause":[27,337],)", "")},
        {"an empty list", replaced("[97,276]", "[]")},
        {"a list of another type", replaced("[97,276]", "97")},
        {"a code not in the table", replaced("[97,276]", "[97,200]")},
        {"a code that is no number", replaced("[97,276]", R"([97,"A"])")},
        {"nine captions", replaced(R"(,"Esc")", "")},
        {"no captions", replaced(R"(,"Captions":["A","D","W","S","LShift","Space","Q","E","F","Esc"])", "")},
        {"a caption of another type", replaced(R"("Esc")", "27")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        writeFile(text);
        // A new capture for each case starts the counts at zero, so the expected 1 belongs to this
        // case alone.
        log_ = std::make_unique<Log::Capture>();
        auto& uic = controller();
        EXPECT_EQ(log_->count(LogLevel::Warning), 1);
        EXPECT_EQ(log_->count("[UserInputController]"), 1);
        EXPECT_EQ(uic.GetKeyCode("Left", 1), KeyCode::LeftArrow);
        EXPECT_EQ(uic.GetKeyString("Pause", 0), "Esc");
        EXPECT_EQ(fileText(), defaultsJson);
        destroyImmediate(uic.gameObject());
    }
}

TEST_F(Keys, SetKeyCodeAppendsUpToThePositionAndCreatesNewKeys) {
    auto& uic = controller();
    // Jump has two codes, so positions 2 and 3 are both missing and both get K: 32, 330, 107, 107.
    uic.SetKeyCode("Jump", 3, KeyCode::K, "K");
    const auto& jump = uic.MappedVirtualKeys[5];
    ASSERT_EQ(jump.first, "Jump");
    EXPECT_EQ(jump.second, (std::vector<KeyCode>{KeyCode::Space, KeyCode{330}, KeyCode::K, KeyCode::K}));
    EXPECT_EQ(uic.GetKeyString("Jump", 0), "Space") << "only order 0 stores a caption";
    EXPECT_EQ(nlohmann::json::parse(fileText())["Jump"], nlohmann::json({32, 330, 107, 107}));

    // A key that did not exist is padded differently: order 0 stays Unbound and only order 1 gets
    // M.
    uic.SetKeyCode("Extra", 1, KeyCode::M, "M");
    EXPECT_EQ(uic.GetKeyCode("Extra", 0), UserInputController::Unbound);
    EXPECT_EQ(uic.GetKeyCode("Extra", 1), KeyCode::M);
}

TEST_F(Keys, NewestListenerHearsFirstAndMayConsume) {
    auto& uic = controller();
    listener(uic, "old", "Pause");
    auto& young = listener(uic, "new", "Pause");
    listener(uic, "jumper", "Jump");
    // Both presses fall in one frame and are dispatched one after the other, so Pause's listeners
    // are all served before Jump's.
    push(InputEvent::keyDown(KeyCode::Escape));
    push(InputEvent::keyDown(KeyCode::Space));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"new:Pause:down", "old:Pause:down", "jumper:Jump:down"}));

    journal.clear();
    young.consume = true;
    push(InputEvent::keyUp(KeyCode::Escape));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"new:Pause:up"}));
}

TEST_F(Keys, GamepadCodesAreSkippedWithoutGamepadUse) {
    // The settings have to exist before the controller's first frame, because useGP is taken from
    // them at start.
    auto& settings = GameObject::create("Engine").addComponent<Veskal::Settings>();
    settings.gamepad = false;
    auto& uic = controller();
    listener(uic, "l", "Pause");
    frames(1);
    EXPECT_FALSE(uic.useGP) << "taken from the settings at start";
    // Pad button 7 is code 330 + 7 = 337, the secondary code of Pause.
    push(InputEvent::padButton(0, 7, true));
    frames(1);
    EXPECT_TRUE(journal.empty());

    uic.useGP = true;
    // The press was skipped for good, so the listener hears an up with no down before it.
    push(InputEvent::padButton(0, 7, false));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"l:Pause:up"}));
}

TEST_F(Keys, CaptureCaptionsTheNextPress) {
    auto& uic = controller();
    struct Case {
        KeyCode key;
        const char* typed;
        const char* caption;
    };
    // A visible typed character wins over the key's own name: Alpha1 typed as "!" is captioned
    // "!". Keypad keys keep their "Kp" name although they type a digit or sign, and a blank, a
    // control character or no text at all gives the key's name.
    const Case cases[] = {
        {KeyCode::Keypad5, "5", "Kp 5"},     {KeyCode::KeypadPlus, "+", "Kp +"},
        {KeyCode::RightShift, "", "RShift"}, {KeyCode::A, "a", "A"},
        {KeyCode::Space, " ", "Space"},      {KeyCode::Backspace, "\b", "Backspace"},
        {KeyCode::Return, "\r", "Enter"},    {KeyCode::Tab, "\t", "Tab"},
        {KeyCode::Alpha1, "!", "!"},         {KeyCode::Semicolon, "ö", "ö"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::vector<std::pair<KeyCode, std::string>> got;
        uic.anyKeyPressed = [&](KeyCode k, std::string caption) { got.emplace_back(k, caption); };
        push(InputEvent::keyDown(c.key));
        if (*c.typed) push(InputEvent::typed(c.typed));
        frames(1);
        // The release gets a frame of its own and must not add a second entry to got.
        push(InputEvent::keyUp(c.key));
        frames(1);
        EXPECT_EQ(got, (std::vector<std::pair<KeyCode, std::string>>{{c.key, c.caption}}));
        EXPECT_FALSE(uic.anyKeyPressed) << "the capture fires once";
    }
}

TEST_F(Keys, TypedTextOfSeveralCharactersEndsTheDispatchButReleasesArrive) {
    auto& uic = controller();
    auto& rx = GameObject::create("Rx").addComponent<UserInputRx>();
    push(InputEvent::keyDown(KeyCode::Escape));
    frames(1);
    ASSERT_TRUE(rx.GetButton("Pause"));

    int captured = 0;
    uic.anyKeyPressed = [&](KeyCode, std::string) { ++captured; };
    // All three events share one frame. The two-character text drops the press and the capture,
    // but the release must get through, or Pause would stay held.
    push(InputEvent::keyUp(KeyCode::Escape));
    push(InputEvent::keyDown(KeyCode::Q));
    push(InputEvent::typed("qq"));
    frames(1);
    EXPECT_EQ(captured, 0);
    EXPECT_TRUE(uic.anyKeyPressed) << "the capture stays armed";
    EXPECT_FALSE(rx.GetButton("Pause")) << "the release arrived";
    EXPECT_FALSE(rx.GetButton("Lantern")) << "the press did not";

    push(InputEvent::keyDown(KeyCode::D));
    frames(1);
    EXPECT_EQ(captured, 1);
}

TEST_F(Keys, ButtonDownLastsTheFrameOfThePressHeldUntilRelease) {
    // Created before the controller, so only the execution order puts the dispatch before its reads.
    auto& probe = GameObject::create("Reader").addComponent<KeysReadProbe>();
    probe.gameObject().addComponent<UserInputRx>();
    controller();
    probe.key = "Pause";
    push(InputEvent::keyDown(KeyCode::Escape));
    // Three frames with the key down and one with its release: the press shows in the first alone,
    // the hold in the first three.
    frames(3);
    push(InputEvent::keyUp(KeyCode::Escape));
    frames(1);
    EXPECT_EQ(probe.down, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(probe.held, (std::vector<bool>{true, true, true, false}));
}

TEST_F(Keys, ATapWithinOneFrameIsAPressAndARelease) {
    auto& probe = GameObject::create("Reader").addComponent<KeysReadProbe>();
    probe.gameObject().addComponent<UserInputRx>();
    UserInputController& uic = controller();
    listener(uic, "old", "Lantern");
    probe.key = "Lantern";
    push(InputEvent::keyDown(KeyCode::Q));
    push(InputEvent::keyUp(KeyCode::Q));
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"old:Lantern:down", "old:Lantern:up"}));
    // The press is still reported in that frame while held is already false, so code that polls
    // GetButton alone misses such a tap.
    EXPECT_EQ(probe.down, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe.held, (std::vector<bool>{false, false})) << "not held until some later release";
}

TEST_F(Keys, HandlersMayRegisterAndUnregisterDuringTheDispatch) {
    auto& uic = controller();
    // Registered first and so due last: the remover hears the key before it and takes it out
    // before its turn.
    auto& victim = listener(uic, "victim", "Pause");
    auto& remover = listener(uic, "remover", "Pause");
    KeysListenerProbe* late = nullptr;
    remover.onKey = [&] {
        uic.UnregisterMe(victim);
        // The check limits this to one registration over both events. The late listener misses the
        // press during which it was added, then hears the release first, being the newest.
        if (!late) late = &listener(uic, "late", "Pause");
    };
    push(InputEvent::keyDown(KeyCode::Escape));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"remover:Pause:down"}));

    journal.clear();
    push(InputEvent::keyUp(KeyCode::Escape));
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Pause:up", "remover:Pause:up"}));
}

TEST_F(Keys, ReceiversRegisterWhicheverIsCreatedFirstAndLeaveWhenDestroyed) {
    auto& early = GameObject::create("Early").addComponent<UserInputRx>();
    // This frame passes with no controller present, so the receiver has to register by some later
    // step than its first frame.
    frames(1);
    auto& uic = controller();
    auto& later = GameObject::create("Later").addComponent<UserInputRx>();
    push(InputEvent::keyDown(KeyCode::Q));
    frames(1);
    EXPECT_TRUE(early.GetButton("Lantern"));
    EXPECT_TRUE(later.GetButton("Lantern"));

    destroyImmediate(early.gameObject());
    // Receivers listen to every virtual key, so with the early one destroyed each list must hold
    // the later one alone.
    for (const auto& [key, listeners] : uic.VirtualKeyListeners) EXPECT_EQ(listeners.size(), 1u) << key;
}

} // namespace
