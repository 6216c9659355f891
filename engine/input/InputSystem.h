#pragma once
// The input module: each frame's input step turns platform events (from the window, when one is
// open), replayed events and the scripted queue into key, mouse, touch, gamepad and named-axis state
// that Input reads.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/Axes.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Recording.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

union SDL_Event;

namespace engine::input {

class InputSystem;

// The platform's side of input while a window is open: its events and the system cursor. The window
// sets itself here when the modules connect; without one, input comes from replays and the queue only.
class PlatformInput {
public:
    virtual ~PlatformInput() = default;
    // Hands every platform event that arrived since the last call to `input.platformEvent`.
    virtual void pollEvents(InputSystem& input) = 0;
    virtual void showCursor(bool visible) = 0;
    virtual void lockCursor(bool locked) = 0;
};

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class CursorLock { None, Locked, Confined };

inline constexpr int gamepadAxisCount = 8;

// What the input step leaves for the rest of the frame.
struct InputState {
    std::bitset<maxKeyCode + 1> held, down, up;
    std::string text;
    Vector2 mousePosition;
    Vector2 mouseDelta;
    Vector2 scrollDelta;
    std::vector<Touch> touches; // in the order the fingers touched
    struct Gamepad {
        bool connected = false;
        std::array<float, gamepadAxisCount> axes{};
    };
    std::array<Gamepad, gamepadRangeCount> gamepads;
    bool cursorVisible = true;
    CursorLock cursorLock = CursorLock::None;
};

class InputSystem : public System {
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    // The running engine's input system, or null.
    static InputSystem* current();

    void input() override;
    void shutdown() override;

    const InputState& state() const { return state_; }

    // Takes platform events from `platform` at every input step from now on (null: none), and opens
    // the game controllers; not owned, and it must stay alive while it is set.
    void setPlatform(PlatformInput* platform);
    // One event of the platform, during its poll: window close, game controllers, keys, mouse, touch.
    void platformEvent(const SDL_Event& event);

    // Queues an event for the next input step.
    void push(InputEvent event);
    // Queues an event for the input step of engine frame `frame` (Time::frameCount during that frame).
    void pushAt(int frame, InputEvent event);

    // Drives the following frames from a recording file; false with `error` (naming the line) when it
    // cannot be read or parsed, and then nothing changes.
    bool startReplay(const std::string& path, std::string& error);
    // The same from recording text; `label` names it in errors.
    bool startReplayText(std::string_view text, const std::string& label, std::string& error);
    // Whether a replay has events still to deliver.
    bool replaying() const;
    // Records every event applied from now on; the file is written by stopRecording or at shutdown.
    bool startRecording(const std::string& path, std::string& error);
    // Writes the recording (whole file, atomically); false when none runs or the write failed.
    bool stopRecording();

    // Screen size in pixels; the render module sets it (1280 x 720 without one).
    Vector2 screenSize() const { return screenSize_; }
    void setScreenSize(Vector2 size) { screenSize_ = size; }

    // Named axes and buttons (see Axes.h): the smoothed value, the raw value and button states.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // Whether an axis or button of that name exists (a lookup of an unknown one logs once).
    bool hasAxis(std::string_view name) const;
    const std::vector<AxisSettings>& axes() const { return axes_; }
    // Replaces the axes (their values restart at 0).
    void setAxes(std::vector<AxisSettings> axes);

    void setCursorVisible(bool visible);
    void setCursorLock(CursorLock lock);

private:
    void beginFrame();
    void apply(const InputEvent& e);
    void updateAxes(float dt);
    float rawOf(const AxisSettings& a) const;
    float padAxis(int gamepad, int axis) const;
    void press(KeyCode key);
    void release(KeyCode key);
    void unknownAxis(std::string_view name) const;

    Engine& engine_;
    InputState state_;
    std::vector<AxisSettings> axes_;
    std::vector<float> values_;
    std::vector<float> raws_;
    Vector2 screenSize_{1280, 720};

    struct Scheduled {
        int frame;
        InputEvent event;
    };
    std::vector<InputEvent> queue_;
    std::vector<Scheduled> scheduled_;

    std::vector<RecordedEvent> replay_;
    std::size_t replayNext_ = 0;
    int replayFrame_ = 0;

    bool recording_ = false;
    std::string recordPath_;
    std::vector<RecordedEvent> recorded_;
    int recordFrame_ = 0;

    mutable std::vector<std::string> reportedUnknown_;
    PlatformInput* platform_ = nullptr;
    bool startedControllers_ = false;
    bool appPaused_ = false;         // the application is in the background (its last pause event)
    std::vector<void*> controllers_; // SDL_GameController*, by pad slot
};

// Starts driving the run from a recording (for the program's --replay); see InputSystem::startReplay.
bool startReplay(const std::string& path, std::string& error);
// Starts recording the run (for the program's --record); see InputSystem::startRecording.
bool startRecording(const std::string& path, std::string& error);

} // namespace engine::input
