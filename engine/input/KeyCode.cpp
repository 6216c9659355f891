/*
 * Converts between key codes and their names in both directions, and computes the codes of mouse
 * and gamepad buttons. A name table indexed by code is built on first use, and a lowercase reverse
 * map is derived from it, so a key added to the first is found by the second. A code without a
 * name counts as unknown, which is how parseKey rejects numbers that fall in the gaps.
 */
#include "engine/input/KeyCode.h"

#include "engine/core/Text.h"

#include "engine/io/NumberText.h"

#include <array>
#include <unordered_map>

namespace engine::input {
namespace {

// One row of the irregular names; code indexes the table in names() unchecked, so it must lie in
// 0..maxKeyCode.
struct Named {
    int code;
    const char* name;
};

// clang-format off
constexpr Named kFixedNames[] = {
    {0, "None"}, {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
    {27, "Escape"}, {32, "Space"}, {33, "Exclaim"}, {34, "DoubleQuote"}, {35, "Hash"}, {36, "Dollar"},
    {37, "Percent"}, {38, "Ampersand"}, {39, "Quote"}, {40, "LeftParen"}, {41, "RightParen"},
    {42, "Asterisk"}, {43, "Plus"}, {44, "Comma"}, {45, "Minus"}, {46, "Period"}, {47, "Slash"},
    {58, "Colon"}, {59, "Semicolon"}, {60, "Less"}, {61, "Equals"}, {62, "Greater"}, {63, "Question"},
    {64, "At"}, {91, "LeftBracket"}, {92, "Backslash"}, {93, "RightBracket"}, {94, "Caret"},
    {95, "Underscore"}, {96, "BackQuote"}, {123, "LeftCurlyBracket"}, {124, "Pipe"},
    {125, "RightCurlyBracket"}, {126, "Tilde"}, {127, "Delete"}, {266, "KeypadPeriod"},
    {267, "KeypadDivide"}, {268, "KeypadMultiply"}, {269, "KeypadMinus"}, {270, "KeypadPlus"},
    {271, "KeypadEnter"}, {272, "KeypadEquals"}, {273, "UpArrow"}, {274, "DownArrow"},
    {275, "RightArrow"}, {276, "LeftArrow"}, {277, "Insert"}, {278, "Home"}, {279, "End"},
    {280, "PageUp"}, {281, "PageDown"}, {300, "Numlock"}, {301, "CapsLock"}, {302, "ScrollLock"},
    {303, "RightShift"}, {304, "LeftShift"}, {305, "RightControl"}, {306, "LeftControl"},
    {307, "RightAlt"}, {308, "LeftAlt"}, {309, "RightCommand"}, {310, "LeftCommand"},
    {311, "LeftWindows"}, {312, "RightWindows"}, {313, "AltGr"}, {315, "Help"}, {316, "Print"},
    {317, "SysReq"}, {318, "Break"}, {319, "Menu"},
};
// clang-format on

// Names by code, built once; the table is constant after that.
const std::array<std::string, maxKeyCode + 1>& names() {
    static const std::array<std::string, maxKeyCode + 1> table = [] {
        std::array<std::string, maxKeyCode + 1> t;
        for (const Named& n : kFixedNames) t[n.code] = n.name;
        // Regular runs are filled by offset from their first code: '0' is 48, so Alpha7 is 55, and
        // F1 to F15 take 282 to 296.
        for (int d = 0; d <= 9; ++d) t[48 + d] = "Alpha" + std::to_string(d);
        for (int c = 0; c < 26; ++c) t[97 + c] = std::string(1, static_cast<char>('A' + c));
        for (int d = 0; d <= 9; ++d) t[256 + d] = "Keypad" + std::to_string(d);
        for (int f = 1; f <= 15; ++f) t[281 + f] = "F" + std::to_string(f);
        for (int m = 0; m <= 6; ++m) t[323 + m] = "Mouse" + std::to_string(m);
        for (int b = 0; b < gamepadButtonCount; ++b) t[330 + b] = "JoystickButton" + std::to_string(b);
        // Each pad has its own block after the any-pad buttons at 330. With 20 buttons per pad,
        // button 3 of the second pad (p = 1) is 350 + 20 + 3 = 373, named Joystick2Button3.
        for (int p = 0; p < gamepadRangeCount; ++p)
            for (int b = 0; b < gamepadButtonCount; ++b)
                t[350 + p * gamepadButtonCount + b] =
                    "Joystick" + std::to_string(p + 1) + "Button" + std::to_string(b);
        return t;
    }();
    return table;
}

const std::unordered_map<std::string, int>& codesByLowerName() {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        const auto& t = names();
        // Gaps are skipped so that an empty name never maps to a code.
        for (int c = 0; c <= maxKeyCode; ++c)
            if (!t[c].empty()) m.emplace(text::toLower(t[c]), c);
        return m;
    }();
    return map;
}

} // namespace

// Gives an empty string for a code out of range or without a name.
std::string keyName(KeyCode code) {
    const int c = static_cast<int>(code);
    if (c < 0 || c > maxKeyCode) return {};
    return names()[c];
}

std::optional<KeyCode> keyFromName(std::string_view name) {
    const auto& m = codesByLowerName();
    auto it = m.find(text::toLower(name));
    if (it == m.end()) return std::nullopt;
    return static_cast<KeyCode>(it->second);
}

// Names are tried first, ignoring case, then decimal codes: "a" and "97" both give code 97. "7" is
// neither a name nor a named code, so it gives nullopt.
std::optional<KeyCode> parseKey(std::string_view text) {
    if (auto k = keyFromName(text)) return k;
    auto n = io::parseInt(text);
    if (n && *n >= 0 && *n <= maxKeyCode && isKnownKey(static_cast<int>(*n))) return static_cast<KeyCode>(*n);
    return std::nullopt;
}

bool isKnownKey(int code) { return code >= 0 && code <= maxKeyCode && !names()[code].empty(); }

// No range check: button must be 0..6, since 7 would already be 330, the first gamepad button.
KeyCode mouseButtonKey(int button) { return static_cast<KeyCode>(323 + button); }

// A negative gamepad selects the shared JoystickButton codes from 330; otherwise gamepad counts
// from 0 although the names count from 1.
KeyCode gamepadButtonKey(int gamepad, int button) {
    if (gamepad < 0) return static_cast<KeyCode>(330 + button);
    return static_cast<KeyCode>(350 + gamepad * gamepadButtonCount + button);
}

} // namespace engine::input
