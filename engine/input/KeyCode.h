#pragma once
// The key-code table: one integer code per keyboard key, mouse button and gamepad button, with the
// conventional names that captions and the bindings file use ("A", "Tab", "F1", "Keypad0",
// "RightShift", "LeftArrow", "JoystickButton5", "Joystick2Button3").

#include <optional>
#include <string>
#include <string_view>

namespace engine::input {

// clang-format off
enum class KeyCode : int {
    None = 0,
    Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
    Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Percent = 37, Ampersand = 38, Quote = 39,
    LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45, Period = 46,
    Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
    LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123, Pipe = 124, RightCurlyBracket = 125, Tilde = 126, Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269, KeypadPlus = 270,
    KeypadEnter = 271, KeypadEquals = 272,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    Insert = 277, Home = 278, End = 279, PageUp = 280, PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300, CapsLock = 301, ScrollLock = 302, RightShift = 303, LeftShift = 304,
    RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308, RightCommand = 309,
    LeftCommand = 310, LeftWindows = 311, RightWindows = 312, AltGr = 313, Help = 315, Print = 316,
    SysReq = 317, Break = 318, Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    // Buttons of any gamepad; then 20 codes for each of the gamepads 1 to 8.
    JoystickButton0 = 330,
    Joystick1Button0 = 350,
    Joystick8Button19 = 509,
};
// clang-format on

// Codes run from 0 to this value (inclusive); the per-frame state is a table of this size.
inline constexpr int maxKeyCode = 509;
// Buttons per gamepad in the table, and the gamepads with a range of their own.
inline constexpr int gamepadButtonCount = 20;
inline constexpr int gamepadRangeCount = 8;

// The name of a code ("A", "LeftArrow", "Joystick2Button3"); empty for codes the table lacks.
std::string keyName(KeyCode code);
// The code of a name, ignoring letter case; nullopt for unknown names.
std::optional<KeyCode> keyFromName(std::string_view name);
// A name or a decimal code of the table; nullopt otherwise.
std::optional<KeyCode> parseKey(std::string_view text);
// Whether the table has this code.
bool isKnownKey(int code);
// The code of a mouse button 0..6.
KeyCode mouseButtonKey(int button);
// The code of button `button` (0..19) of any gamepad (gamepad < 0) or of gamepad `gamepad` (0..7).
KeyCode gamepadButtonKey(int gamepad, int button);

} // namespace engine::input
