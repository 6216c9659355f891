/*
 * Turns input events into the key, pointer, touch and gamepad state of one frame, and that state
 * into named axis values. Each input() step clears the per-frame parts, then feeds events from the
 * platform, a running replay, the scheduled list and the queue through apply(), and finally
 * updates the axes. apply() is the single entry for events, so recording there captures every
 * source. Key and button codes change through press() and release(), which keep the held, down and
 * up bits consistent. Queries by name then combine all axis entries that share the name.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Project.h"
#include "engine/input/SdlKeys.h"
#include "engine/io/Files.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::input {

ENGINE_MODULE(InputSystem, 10)

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    setAxes(parseAxes(data::Project::settings().input));
}

InputSystem::~InputSystem() {
    // Controllers are closed before the subsystem that owns them is shut down. Empty slots left by
    // unplugged devices are skipped.
    for (void* c : controllers_)
        if (c) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    // The subsystem is ended only if setPlatform() started it here; another owner may still need
    // it.
    if (startedControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

InputSystem* InputSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<InputSystem>() : nullptr;
}

// values_ and raws_ run parallel to axes_ by index, so both are resized with it. Smoothed values
// restart from 0.
void InputSystem::setAxes(std::vector<AxisSettings> axes) {
    axes_ = std::move(axes);
    values_.assign(axes_.size(), 0.0f);
    raws_.assign(axes_.size(), 0.0f);
}

void InputSystem::push(InputEvent event) { queue_.push_back(std::move(event)); }

void InputSystem::pushAt(int frame, InputEvent event) {
    // Stable insertion keeps events of one frame in the order they were queued.
    auto it = std::upper_bound(scheduled_.begin(), scheduled_.end(), frame,
                               [](int f, const Scheduled& s) { return f < s.frame; });
    // The list stays sorted by frame, which input() relies on to take the due events from its
    // front. With frames 3, 5, 8 queued, a new 5 goes between the old 5 and the 8.
    scheduled_.insert(it, Scheduled{frame, std::move(event)});
}

bool InputSystem::startReplay(const std::string& path, std::string& error) {
    auto text = io::readText(path, io::replayFileLimit);
    if (!text) {
        error = path + ": cannot be read";
        return false;
    }
    return startReplayText(*text, path, error);
}

bool InputSystem::startReplayText(std::string_view text, const std::string& label, std::string& error) {
    std::vector<RecordedEvent> events;
    std::string why;
    // Parsing fills a local list, so a refused recording leaves a replay that is already running
    // untouched.
    if (!parseRecording(text, events, why)) {
        error = label + ": " + why;
        Log::error("[InputSystem] replay refused: " + error);
        return false;
    }
    replay_ = std::move(events);
    replayNext_ = 0;
    // input() raises this counter before it compares, so the first step after the start plays the
    // events of frame 1. Recording counts the same way, which makes the two line up.
    replayFrame_ = 0;
    Log::info("[InputSystem] replaying " + label + " (" + std::to_string(replay_.size()) + " events)");
    return true;
}

bool InputSystem::replaying() const { return replayNext_ < replay_.size(); }

bool InputSystem::startRecording(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no file to record to";
        return false;
    }
    recording_ = true;
    recordPath_ = path;
    recorded_.clear();
    recordFrame_ = 0;
    return true;
}

// Returns false both when nothing was being recorded and when the write fails. The flag is cleared
// before writing, so a failed write is not tried again by shutdown().
bool InputSystem::stopRecording() {
    if (!recording_) return false;
    recording_ = false;
    if (!io::writeTextAtomic(recordPath_, formatRecording(recorded_))) {
        Log::error("[InputSystem] the recording cannot be written to " + recordPath_);
        return false;
    }
    Log::info("[InputSystem] recorded " + std::to_string(recorded_.size()) + " events to " + recordPath_);
    return true;
}

// Writes out a recording that is still running; without one this does nothing.
void InputSystem::shutdown() { stopRecording(); }

void InputSystem::press(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    // A negative code becomes a huge unsigned number, so this one comparison rejects both ends of
    // the range. A key already held is ignored, so repeated key-down events do not set the down
    // bit again.
    if (k > static_cast<std::size_t>(maxKeyCode) || state_.held[k]) return;
    state_.held[k] = true;
    state_.down[k] = true;
}

void InputSystem::release(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    // Only a held key can go up. A press and release within one frame leave held false but both
    // down and up set, so a quick tap is not lost.
    if (k > static_cast<std::size_t>(maxKeyCode) || !state_.held[k]) return;
    state_.held[k] = false;
    state_.up[k] = true;
}

// Clears what belongs to a single frame. Held keys, the mouse position, pad axes and cursor
// settings carry over.
void InputSystem::beginFrame() {
    state_.down.reset();
    state_.up.reset();
    state_.text.clear();
    state_.mouseDelta = {};
    state_.scrollDelta = {};
    // A finished touch stays listed through the frame in which it ended, so game code can see its
    // last phase; it is dropped here one step later.
    std::erase_if(state_.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : state_.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void InputSystem::apply(const InputEvent& e) {
    // Recorded before any checks, so a replay passes the same events through the same checks.
    // Events that come from a replay or the queue are recorded too.
    if (recording_) recorded_.push_back({recordFrame_, e});
    using T = InputEvent::Type;
    const bool validPad = e.pad >= 0 && e.pad < gamepadRangeCount;
    switch (e.type) {
    case T::KeyDown: press(e.key); break;
    case T::KeyUp: release(e.key); break;
    case T::Text: state_.text += e.text; break;
    case T::MouseMove:
        // Several moves in a frame add up: from x 10 to 14 to 11 gives 4 - 3 = 1, the net travel.
        // The delta must be taken before the position is overwritten.
        state_.mouseDelta += e.position - state_.mousePosition;
        state_.mousePosition = e.position;
        break;
    case T::MouseDown:
        if (e.index >= 0 && e.index <= 6) press(mouseButtonKey(e.index));
        break;
    case T::MouseUp:
        if (e.index >= 0 && e.index <= 6) release(mouseButtonKey(e.index));
        break;
    case T::Wheel: state_.scrollDelta += e.position; break;
    case T::Touch: {
        auto it = std::find_if(state_.touches.begin(), state_.touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.index; });
        if (e.phase == TouchPhase::Began) {
            // A finger id that is still listed reuses its entry, so an id never appears twice. The
            // whole touch is then reset, dropping any earlier delta.
            if (it == state_.touches.end()) it = state_.touches.insert(state_.touches.end(), Touch{e.index});
            *it = Touch{e.index, e.position, {}, TouchPhase::Began};
            break;
        }
        if (it == state_.touches.end()) break; // a finger that never touched down
        // Like the mouse, the delta sums the moves of this frame, and must be computed from the
        // old position.
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A touch that began in this frame stays "began" for the frame even if it moved already.
        if (it->phase != TouchPhase::Began || e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)
            it->phase = e.phase;
        break;
    }
    case T::PadConnect:
        if (validPad) state_.gamepads[e.pad].connected = true;
        break;
    case T::PadDisconnect:
        if (!validPad) break;
        // Buttons of this pad that are still held get their up bit first; then its axes and
        // connected flag are reset.
        for (int b = 0; b < gamepadButtonCount; ++b) release(gamepadButtonKey(e.pad, b));
        state_.gamepads[e.pad] = {};
        break;
    case T::PadDown:
    case T::PadUp: {
        if (!validPad || e.index < 0 || e.index >= gamepadButtonCount) break;
        // Input from a pad proves it is there, so event sources need not send a connect event
        // first.
        state_.gamepads[e.pad].connected = true;
        const bool down = e.type == T::PadDown;
        down ? press(gamepadButtonKey(e.pad, e.index)) : release(gamepadButtonKey(e.pad, e.index));
        // The any-gamepad code is held while that button is held on some pad.
        bool anyHeld = false;
        // Runs after the pad's own code has changed. If pads 0 and 1 both hold button 2 and pad 0
        // lets go, pad 1 keeps the shared code held and no up bit is set for it.
        for (int p = 0; p < gamepadRangeCount; ++p)
            anyHeld = anyHeld || state_.held[static_cast<std::size_t>(gamepadButtonKey(p, e.index))];
        anyHeld ? press(gamepadButtonKey(-1, e.index)) : release(gamepadButtonKey(-1, e.index));
        break;
    }
    case T::PadAxis:
        if (!validPad || e.index < 0 || e.index >= gamepadAxisCount) break;
        state_.gamepads[e.pad].connected = true;
        state_.gamepads[e.pad].axes[e.index] = std::clamp(e.value, -1.0f, 1.0f);
        break;
    case T::Quit: Application::quit(); break;
    case T::Pause:
        // A window is also restored from maximised; only a return from the background is a resume.
        if ((e.index != 0) != appPaused_) {
            appPaused_ = e.index != 0;
            Application::setPaused(appPaused_);
        }
        break;
    case T::Focus: Application::setFocused(e.index != 0); break;
    }
}

// The order matters: clearing must precede all events, and the axes are computed last because they
// read the held bits and deltas the events have just built.
void InputSystem::input() {
    beginFrame();
    // Raised before any event is applied, so everything in this step gets the same frame number,
    // starting at 1.
    if (recording_) ++recordFrame_;
    if (platform_) platform_->pollEvents(*this);
    if (replayNext_ < replay_.size()) {
        // Replay frames count input steps since the replay began, not engine frames. The
        // comparison with <= also plays events whose number has already passed.
        ++replayFrame_;
        while (replayNext_ < replay_.size() && replay_[replayNext_].frame <= replayFrame_)
            apply(replay_[replayNext_++].event);
    }
    // Scheduled events, unlike replayed ones, are matched against the engine's frame count. One
    // set for a past frame is applied in the next step.
    const int frame = Time::frameCount();
    std::size_t due = 0;
    while (due < scheduled_.size() && scheduled_[due].frame <= frame) ++due;
    // Due events are copied out and erased before any is applied, so the loop does not depend on
    // scheduled_ staying unchanged.
    std::vector<Scheduled> now(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
    scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
    for (const Scheduled& s : now) apply(s.event);
    // The queue is emptied before its events are applied; anything pushed during the loop waits
    // for the next step.
    std::vector<InputEvent> queued = std::move(queue_);
    queue_.clear();
    for (const InputEvent& e : queued) apply(e);
    updateAxes(Time::unscaledDeltaTime());
}

void InputSystem::setPlatform(PlatformInput* platform) {
    platform_ = platform;
    // Starts SDL's controller support only if it is not already running, and remembers that for
    // the destructor. If starting fails the flag stays false, so a later call tries again.
    if (platform_ && !startedControllers_ && !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        startedControllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void InputSystem::platformEvent(const SDL_Event& ev) {
    // Read once at the start, so the whole event is handled under one answer. Closing the window
    // is let through even during a replay.
    const bool replayOwnsInput = replayNext_ < replay_.size();
    if (ev.type == SDL_QUIT) {
        apply(InputEvent::quit());
        return;
    }
    if (ev.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event, `which` is a device index to open; in the removed event below it is
        // an instance id. The device is opened even during a replay, so it already has a slot
        // afterwards.
        SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
        if (!c) return;
        // The first empty slot is reused, and the slot's index is the pad number. With slots A,
        // empty, C a new device becomes pad 1 while C stays pad 2.
        auto slot = std::find(controllers_.begin(), controllers_.end(), nullptr);
        if (slot == controllers_.end()) slot = controllers_.insert(controllers_.end(), nullptr);
        *slot = c;
        const int pad = static_cast<int>(slot - controllers_.begin());
        if (pad < gamepadRangeCount && !replayOwnsInput) apply(InputEvent::padConnect(pad));
        return;
    }
    // While a replay runs, the platform only closes the window; its input would change the run.
    if (replayOwnsInput) return;
    // Translation runs while a removed device is still in controllers_; its slot is cleared only
    // afterwards.
    std::optional<InputEvent> e = translateSdlEvent(ev, screenSize_, controllers_);
    if (e) apply(*e);
    if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
        for (void*& c : controllers_)
            if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                         static_cast<SDL_GameController*>(c))) == ev.cdevice.which) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
                // The slot is set to null rather than erased, because erasing would shift the
                // numbers of the pads after it.
                c = nullptr;
            }
    }
}

float InputSystem::padAxis(int gamepad, int axis) const {
    if (axis < 0 || axis >= gamepadAxisCount) return 0;
    // Settings number pads from 1, the array from 0. A number above the range reads 0.
    if (gamepad > 0) return gamepad <= gamepadRangeCount ? state_.gamepads[gamepad - 1].axes[axis] : 0.0f;
    float best = 0;
    // For any pad, the value of largest magnitude wins with its sign: -0.8 beats 0.5. On a tie the
    // lower pad number is kept.
    for (const auto& p : state_.gamepads)
        if (std::abs(p.axes[axis]) > std::abs(best)) best = p.axes[axis];
    return best;
}

float InputSystem::rawOf(const AxisSettings& a) const {
    switch (a.type) {
    case AxisType::Button: {
        auto held = [&](KeyCode k) { return k != KeyCode::None && state_.held[static_cast<std::size_t>(k)]; };
        const bool pos = held(a.positiveButton) || held(a.altPositiveButton);
        const bool neg = held(a.negativeButton) || held(a.altNegativeButton);
        // Holding both directions cancels out to 0, which then lets the smoothed value fall back
        // by gravity.
        return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    }
    case AxisType::Mouse: {
        // Axis numbers other than 0 and 1 read the vertical wheel.
        const float v = a.axis == 0   ? state_.mouseDelta.x
                        : a.axis == 1 ? state_.mouseDelta.y
                                      : state_.scrollDelta.y;
        // Sensitivity is already in the raw value for the mouse, whereas for gamepads and buttons
        // it affects only the smoothed one. The delta is per frame and is not multiplied by time.
        return v * a.sensitivity;
    }
    case AxisType::Gamepad: {
        const float v = padAxis(a.gamepad, a.axis);
        // The raw stick value is cut off inside the dead zone but not stretched; updateAxes() does
        // that for the smoothed value.
        return std::abs(v) < a.dead ? 0.0f : v;
    }
    }
    return 0;
}

void InputSystem::updateAxes(float dt) {
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const AxisSettings& a = axes_[i];
        const float target = rawOf(a);
        float& v = values_[i];
        if (a.type == AxisType::Button) {
            if (target != 0) {
                // With v at -0.6, target 1, sensitivity 3 and dt 0.02, snap restarts from 0 and
                // reaches 0.06 in this step; without it v would only come back to -0.54.
                if (a.snap && v != 0 && (v > 0) != (target > 0)) v = 0;
                v = math::moveTowards(v, target, a.sensitivity * dt);
            } else {
                // With the default gravity of 0 the step is 0, so the value does not fall back
                // after release.
                v = math::moveTowards(v, 0, a.gravity * dt);
            }
        } else if (a.type == AxisType::Gamepad) {
            // Past the dead zone the stick's travel is stretched back to the full range.
            const float mag = std::abs(target) <= a.dead ? 0.0f : (std::abs(target) - a.dead) / (1 - a.dead);
            // With dead 0.2, a stick at -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and copysign restores
            // the sign to -0.5. The clamp keeps a sensitivity above 1 from leaving the range.
            v = std::clamp(std::copysign(mag, target) * a.sensitivity, -1.0f, 1.0f);
        } else {
            v = target;
        }
        raws_[i] = a.invert ? -target : target;
        // A button's value is kept uninverted because the next step moves it on toward an
        // uninverted target; axis() negates it when read. Other types are computed afresh each
        // step, so they can be inverted in place.
        if (a.invert && a.type != AxisType::Button) v = -v;
    }
}

// Each unknown name is warned about once, since game code may ask for it every frame. The name is
// stored as a copy because the view may not outlive the call.
void InputSystem::unknownAxis(std::string_view name) const {
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) != reportedUnknown_.end()) return;
    reportedUnknown_.emplace_back(name);
    Log::warning("[InputSystem] no input axis or button is named '" + std::string(name) + "'");
}

// Lets callers test for a name without the warning the other queries give.
bool InputSystem::hasAxis(std::string_view name) const {
    return std::any_of(axes_.begin(), axes_.end(), [&](const AxisSettings& a) { return a.name == name; });
}

namespace {
// The value of larger magnitude; the earlier one on a tie.
float stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }
} // namespace

float InputSystem::axis(std::string_view name) const {
    float out = 0;
    bool found = false;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].name != name) continue;
        found = true;
        float v = values_[i];
        if (axes_[i].type == AxisType::Button) {
            // The dead zone is applied on reading, not to the stored value. With dead 0.1 and
            // steps of 0.05, zeroing the stored value would keep it from ever leaving 0.
            if (std::abs(v) < axes_[i].dead) v = 0;
            if (axes_[i].invert) v = -v;
        }
        out = stronger(out, v);
    }
    if (!found) unknownAxis(name);
    return out;
}

float InputSystem::axisRaw(std::string_view name) const {
    float out = 0;
    bool found = false;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        if (axes_[i].name != name) continue;
        found = true;
        // Inversion, and a gamepad's dead zone, are already in raws_, so nothing is adjusted here.
        out = stronger(out, raws_[i]);
    }
    if (!found) unknownAxis(name);
    return out;
}

namespace {
// Serves held, down and up alike, depending on the bitset passed in. The axis type is not looked
// at, so key codes set on a mouse or gamepad entry count too. `found` tells a known name with
// nothing pressed from an unknown one.
template <class Bits>
bool anyButton(const std::vector<AxisSettings>& axes, std::string_view name, const Bits& bits, bool& found) {
    bool any = false;
    for (const AxisSettings& a : axes) {
        if (a.name != name) continue;
        found = true;
        for (KeyCode k : {a.positiveButton, a.negativeButton, a.altPositiveButton, a.altNegativeButton})
            any = any || (k != KeyCode::None && bits[static_cast<std::size_t>(k)]);
    }
    return any;
}
} // namespace

bool InputSystem::button(std::string_view name) const {
    bool found = false;
    bool r = anyButton(axes_, name, state_.held, found);
    if (!found) unknownAxis(name);
    return r;
}

bool InputSystem::buttonDown(std::string_view name) const {
    bool found = false;
    // Works per key, so pressing a second key of the axis reports down again while the first is
    // still held.
    bool r = anyButton(axes_, name, state_.down, found);
    if (!found) unknownAxis(name);
    return r;
}

bool InputSystem::buttonUp(std::string_view name) const {
    bool found = false;
    // Likewise true when one key of the axis is let go, even if another still holds the button.
    bool r = anyButton(axes_, name, state_.up, found);
    if (!found) unknownAxis(name);
    return r;
}

void InputSystem::setCursorVisible(bool visible) {
    state_.cursorVisible = visible;
    if (platform_) platform_->showCursor(visible);
}

void InputSystem::setCursorLock(CursorLock lock) {
    state_.cursorLock = lock;
    // The platform learns only whether the mode is Locked; cursorLock() still returns the exact
    // mode that was set.
    if (platform_) platform_->lockCursor(lock == CursorLock::Locked);
}

// Free functions for callers without an InputSystem at hand. With no engine they fail with a
// reason in `error` rather than dereferencing null.
bool startReplay(const std::string& path, std::string& error) {
    InputSystem* s = InputSystem::current();
    if (!s) {
        error = "no engine is running";
        return false;
    }
    return s->startReplay(path, error);
}

bool startRecording(const std::string& path, std::string& error) {
    InputSystem* s = InputSystem::current();
    if (!s) {
        error = "no engine is running";
        return false;
    }
    return s->startRecording(path, error);
}

} // namespace engine::input
