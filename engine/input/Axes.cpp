/*
 * Turns the JSON description of input axes into AxisSettings, falling back to a built-in set when
 * the document lists none. Entries are handled one by one: an entry without a name or with an
 * unknown type is dropped, while a single bad member costs only that member. The small read
 * helpers share one pattern: an absent member succeeds and leaves the output alone, a bad one logs
 * a warning and also leaves it alone, so the defaults of AxisSettings show through.
 */
#include "engine/input/Axes.h"

#include "engine/core/Log.h"
#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

namespace engine::input {
namespace {

// The same set as the repository's data/project/input.json, for projects that list no axes.
constexpr const char* kDefaultAxes = R"json(
{"axes": [
  {"name": "Horizontal", "negativeButton": "LeftArrow", "positiveButton": "RightArrow",
   "altNegativeButton": "A", "altPositiveButton": "D", "gravity": 3, "dead": 0.001, "sensitivity": 3, "snap": true},
  {"name": "Vertical", "negativeButton": "DownArrow", "positiveButton": "UpArrow",
   "altNegativeButton": "S", "altPositiveButton": "W", "gravity": 3, "dead": 0.001, "sensitivity": 3, "snap": true},
  {"name": "Horizontal", "type": "gamepad", "axis": 0, "dead": 0.19, "sensitivity": 1},
  {"name": "Vertical", "type": "gamepad", "axis": 1, "dead": 0.19, "sensitivity": 1},
  {"name": "MenuHorizontal", "negativeButton": "LeftArrow", "positiveButton": "RightArrow",
   "altNegativeButton": "A", "altPositiveButton": "D", "gravity": 3, "dead": 0.001, "sensitivity": 3, "snap": true},
  {"name": "MenuVertical", "negativeButton": "DownArrow", "positiveButton": "UpArrow",
   "altNegativeButton": "S", "altPositiveButton": "W", "gravity": 3, "dead": 0.001, "sensitivity": 3, "snap": true},
  {"name": "MenuHorizontal", "type": "gamepad", "axis": 0, "dead": 0.5, "sensitivity": 1},
  {"name": "MenuVertical", "type": "gamepad", "axis": 1, "dead": 0.5, "sensitivity": 1},
  {"name": "MenuHorizontal", "type": "gamepad", "axis": 6, "dead": 0.5, "sensitivity": 1},
  {"name": "MenuVertical", "type": "gamepad", "axis": 7, "dead": 0.5, "sensitivity": 1},
  {"name": "GPHorizontal", "type": "gamepad", "axis": 0, "dead": 0.19, "sensitivity": 1},
  {"name": "GPHorizontal", "type": "gamepad", "axis": 6, "dead": 0.19, "sensitivity": 1},
  {"name": "GPVertical", "type": "gamepad", "axis": 1, "dead": 0.19, "sensitivity": 1},
  {"name": "GPVertical", "type": "gamepad", "axis": 7, "dead": 0.19, "sensitivity": 1},
  {"name": "Submit", "positiveButton": "Return", "altPositiveButton": "JoystickButton0",
   "gravity": 1000, "dead": 0.001, "sensitivity": 1000},
  {"name": "Submit", "positiveButton": "KeypadEnter", "altPositiveButton": "Space",
   "gravity": 1000, "dead": 0.001, "sensitivity": 1000},
  {"name": "Cancel", "positiveButton": "Escape", "altPositiveButton": "JoystickButton1",
   "gravity": 1000, "dead": 0.001, "sensitivity": 1000},
  {"name": "Mouse X", "type": "mouse", "axis": 0, "sensitivity": 0.1},
  {"name": "Mouse Y", "type": "mouse", "axis": 1, "sensitivity": 0.1},
  {"name": "Mouse ScrollWheel", "type": "mouse", "axis": 2, "sensitivity": 0.1}
]}
)json";

void warn(const std::string& message) { Log::warning("[InputSystem] input.json: " + message); }

// Takes a key as a name or a number. Null counts as absent, so a file can state explicitly that an
// axis has no such key.
bool readKey(const nlohmann::json& entry, const char* member, const std::string& axis, KeyCode& out) {
    auto it = entry.find(member);
    if (it == entry.end() || it->is_null()) return true;
    std::optional<KeyCode> key;
    if (it->is_string())
        key = parseKey(it->get<std::string>());
    else if (it->is_number_integer())
        key = parseKey(std::to_string(it->get<long long>()));
    if (!key) {
        warn("axis '" + axis + "': " + member + " " + it->dump() + " is not a key of the key-code table");
        return false;
    }
    out = *key;
    return true;
}

bool readNumber(const nlohmann::json& entry, const char* member, const std::string& axis, float& out) {
    auto it = entry.find(member);
    if (it == entry.end()) return true;
    // Empty when the value is not a number or does not fit a float, so no out-of-range value
    // reaches the settings.
    const std::optional<float> value = io::asFloat(*it);
    if (!value) {
        warn("axis '" + axis + "': " + member + " must be a number that fits a float");
        return false;
    }
    out = *value;
    return true;
}

bool readBool(const nlohmann::json& entry, const char* member, const std::string& axis, bool& out) {
    auto it = entry.find(member);
    if (it == entry.end()) return true;
    if (!it->is_boolean()) {
        warn("axis '" + axis + "': " + member + " must be true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// Both bounds are included. A number written as 2.0 is refused, since JSON keeps it as a
// floating-point value.
bool readInt(const nlohmann::json& entry, const char* member, const std::string& axis, int lo, int hi,
             int& out) {
    auto it = entry.find(member);
    if (it == entry.end()) return true;
    // The range is checked in 64 bits before the value is narrowed to int below; otherwise
    // 4294967297 could pass as 1.
    if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi) {
        warn("axis '" + axis + "': " + member + " must be a whole number from " + std::to_string(lo) +
             " to " + std::to_string(hi));
        return false;
    }
    out = it->get<int>();
    return true;
}

} // namespace

std::vector<AxisSettings> parseAxes(const nlohmann::json& doc) {
    // A missing "axes" key selects the built-in set, whereas an empty list is taken at its word
    // and gives no axes at all.
    if (!doc.is_object() || !doc.contains("axes")) return defaultAxes();
    // Indexing a const document requires the key to exist, which the check above ensures.
    const nlohmann::json& list = doc["axes"];
    std::vector<AxisSettings> out;
    if (!list.is_array()) {
        // A list of the wrong kind gives no axes rather than the built-in ones.
        warn("\"axes\" must be a list");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // end() stands in for entries that are not objects. The condition below tests is_object()
        // first, and the warning gives the index because there is no name to show.
        auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string()) {
            warn("entry " + std::to_string(i) + " has no name; skipped");
            continue;
        }
        // Starts from the defaults of AxisSettings, which stay in force for each member that is
        // absent or refused.
        AxisSettings a;
        a.name = name->get<std::string>();
        if (auto t = entry.find("type"); t != entry.end()) {
            // A type that is not a string matches none of the names below and is dropped like an
            // unknown one. Without a "type" member the default type stays.
            const std::string type = t->is_string() ? t->get<std::string>() : "";
            if (type == "button")
                a.type = AxisType::Button;
            else if (type == "mouse")
                a.type = AxisType::Mouse;
            else if (type == "gamepad")
                a.type = AxisType::Gamepad;
            else {
                warn("axis '" + a.name + "': type " + t->dump() +
                     " is not button, mouse or gamepad; skipped");
                // Unlike a bad member, an unknown type drops the whole axis, because the type
                // decides what its other members mean.
                continue;
            }
        }
        // A member that does not fit keeps its default; the axis itself stays usable.
        readKey(entry, "negativeButton", a.name, a.negativeButton);
        readKey(entry, "positiveButton", a.name, a.positiveButton);
        readKey(entry, "altNegativeButton", a.name, a.altNegativeButton);
        readKey(entry, "altPositiveButton", a.name, a.altPositiveButton);
        readNumber(entry, "gravity", a.name, a.gravity);
        readNumber(entry, "dead", a.name, a.dead);
        readNumber(entry, "sensitivity", a.name, a.sensitivity);
        readBool(entry, "snap", a.name, a.snap);
        readBool(entry, "invert", a.name, a.invert);
        // Axis numbers run from 0 to 7, so 8 is refused with a warning and the default is kept.
        readInt(entry, "axis", a.name, 0, 7, a.axis);
        // The upper bound is included, so gamepadRangeCount itself is a valid value.
        readInt(entry, "gamepad", a.name, 0, gamepadRangeCount, a.gamepad);
        // Entries with the same name are kept side by side in list order, not merged. The built-in
        // set relies on this: "Horizontal" appears once for keys and once for the gamepad.
        out.push_back(std::move(a));
    }
    return out;
}

// The built-in text takes the same path as a project's file and is parsed anew on each call. It
// must stay well-formed, since parse() throws otherwise, and must keep its "axes" key: without it
// parseAxes() would call back here without end.
std::vector<AxisSettings> defaultAxes() { return parseAxes(nlohmann::json::parse(kDefaultAxes)); }

} // namespace engine::input
