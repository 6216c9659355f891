#pragma once
// Named input axes and buttons, read from data/project/input.json:
//
//   {"axes": [AXIS, ...]}
//
//   AXIS (every key but "name" optional):
//     "name":              string; several entries may share a name (the largest value wins)
//     "type":              "button" (keys, mouse and gamepad buttons; default), "mouse" or "gamepad"
//     "negativeButton", "positiveButton", "altNegativeButton", "altPositiveButton":
//                          key names of the key-code table ("LeftArrow", "A", "JoystickButton0") or codes
//     "gravity":           units per second the value falls back to 0 with no button held (default 0)
//     "dead":              values of smaller magnitude read as 0 (default 0.001)
//     "sensitivity":       units per second toward the target for buttons; a factor for mouse and
//                          gamepad axes (default 1)
//     "snap":              pressing the opposite direction jumps to 0 first (default false)
//     "invert":            negates the value (default false)
//     "axis":              mouse: 0 x, 1 y, 2 wheel; gamepad: 0 left x, 1 left y (up positive),
//                          2 left trigger, 3 right x, 4 right y (up positive), 5 right trigger,
//                          6 pad x, 7 pad y (up positive) (default 0)
//     "gamepad":           0 any gamepad, 1..8 that gamepad (default 0)
//
// A button axis reads 1 while a positive button is held, -1 for a negative one; its raw value is that
// target at once, its smoothed value moves toward it at `sensitivity` and back at `gravity`.

#include "engine/input/KeyCode.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine::input {

enum class AxisType { Button, Mouse, Gamepad };

struct AxisSettings {
    std::string name;
    AxisType type = AxisType::Button;
    KeyCode negativeButton = KeyCode::None;
    KeyCode positiveButton = KeyCode::None;
    KeyCode altNegativeButton = KeyCode::None;
    KeyCode altPositiveButton = KeyCode::None;
    float gravity = 0;
    float dead = 0.001f;
    float sensitivity = 1;
    bool snap = false;
    bool invert = false;
    int axis = 0;
    int gamepad = 0;
};

// Reads the "axes" list; entries or keys that do not fit are skipped with a warning naming them.
// With no "axes" list at all the built-in set (defaultAxes) is used.
std::vector<AxisSettings> parseAxes(const nlohmann::json& doc);
// The axes every project has unless it lists its own: Horizontal, Vertical, MenuHorizontal,
// MenuVertical, GPHorizontal, GPVertical, Submit, Cancel, Mouse X, Mouse Y, Mouse ScrollWheel.
std::vector<AxisSettings> defaultAxes();

} // namespace engine::input
