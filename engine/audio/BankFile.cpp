/*
 * Turns a bank's JSON into checked BankData and gives up the whole bank at the first fault.
 * readBank parses the file, walks its sections and hands each event or snapshot entry to event(),
 * which uses the small typed readers to check one key at a time and fill in defaults. A fault
 * found after parsing unwinds from any depth as io::JsonError and becomes a message and nullopt in
 * readBank. Each object has its key list checked before its values are read, so a misspelt
 * optional key is reported instead of quietly taking its default.
 */
#include "engine/audio/BankFile.h"

#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>

namespace engine::audio {
namespace {

using nlohmann::json;

// Unwinds to readBank with the place of the fault.
[[noreturn]] void fail(const std::string& place, const std::string& what) { io::refuseValue(place, what); }

// Checks only for keys that do not belong; a missing required key is found later by the typed
// readers. A key "lenght" in the first recording fails at "audioTable[0].lenght".
const json& object(const json& j, const std::string& place, std::initializer_list<const char*> keys) {
    // Has to come before the loop: it.key() works on object iterators only, and the library's own
    // exception would not be caught by readBank.
    if (!j.is_object()) fail(place, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            fail(place + "." + it.key(), "unknown key");
    return j;
}

const json& array(const json& j, const std::string& place) {
    if (!j.is_array()) fail(place, "expected an array");
    return j;
}

bool boolean(const json& j, const char* key, const std::string& place, bool fallback) {
    // Only an absent key takes the fallback. A key written as null is present, so it fails the
    // kind check below.
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) fail(place + "." + key, "expected true or false");
    return j[key].get<bool>();
}

// A fallback of nullopt marks the key as required; milliseconds and text follow the same
// convention. Whole numbers are accepted as well as fractions.
float number(const json& j, const char* key, const std::string& place, std::optional<float> fallback) {
    if (!j.contains(key)) {
        if (!fallback) fail(place + "." + key, "missing");
        return *fallback;
    }
    if (!j[key].is_number()) fail(place + "." + key, "expected a number");
    const std::optional<float> v = io::asFloat(j[key]);
    if (!v) fail(place + "." + key, "expected a finite number");
    return *v;
}

int milliseconds(const json& j, const char* key, const std::string& place, std::optional<int> fallback) {
    if (!j.contains(key)) {
        if (!fallback) fail(place + "." + key, "missing");
        return *fallback;
    }
    // The kind test comes first because get<long long> throws on a string. 250.0 is refused, being
    // a floating-point value in JSON. The upper bound lies below the largest int, 2,147,483,647,
    // so the cast that follows cannot overflow.
    if (!j[key].is_number_integer() || j[key].get<long long>() < 0 || j[key].get<long long>() > 1'000'000'000)
        fail(place + "." + key, "expected whole milliseconds (0 or more)");
    return static_cast<int>(j[key].get<long long>());
}

int integer(const json& j, const char* key, const std::string& place, int fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_integer()) fail(place + "." + key, "expected an integer");
    return static_cast<int>(j[key].get<long long>());
}

// An empty string counts as given and is returned as it is; only an absent key is refused or
// replaced.
std::string text(const json& j, const char* key, const std::string& place,
                 std::optional<std::string> fallback) {
    if (!j.contains(key)) {
        if (!fallback) fail(place + "." + key, "missing");
        return *fallback;
    }
    if (!j[key].is_string()) fail(place + "." + key, "expected a string");
    return j[key].get<std::string>();
}

// Serves both sections; `snapshot` decides the path prefix and whether "volume" is allowed.
// `place` is the entry's position, such as "events[2]", and grows with each level for messages.
EventData event(const json& j, const std::string& place, bool snapshot) {
    object(j, place,
           {"path", "is3D", "minDistance", "maxDistance", "length", "sustain", "loop", "fadeOut",
            "parameters", "markers", "instruments", "volume"});
    EventData e;
    e.snapshot = snapshot;
    e.path = text(j, "path", place, std::nullopt);
    const std::string prefix = snapshot ? "snapshot:/" : "event:/";
    if (!e.path.starts_with(prefix)) fail(place + ".path", "expected a path beginning \"" + prefix + "\"");
    // The key list above is shared and admits "volume" for both kinds, so an event's is refused
    // here, worded like any unknown key.
    if (!snapshot && j.contains("volume")) fail(place + ".volume", "unknown key");
    e.is3D = boolean(j, "is3D", place, false);
    e.minDistance = number(j, "minDistance", place, 1.0f);
    e.maxDistance = number(j, "maxDistance", place, 20.0f);
    // Tested after defaults are filled in: a minDistance of 30 with no maxDistance fails against
    // the default 20. Equal distances pass.
    if (e.minDistance < 0 || e.maxDistance < e.minDistance)
        fail(place + ".maxDistance", "expected 0 <= minDistance <= maxDistance");
    e.length = milliseconds(j, "length", place, 0);
    // -1 means no sustain point and cannot come from the file, since milliseconds refuses
    // negatives. A written 0 is a real sustain point, and oneShot() relies on that difference.
    e.sustain = j.contains("sustain") ? milliseconds(j, "sustain", place, std::nullopt) : -1;
    e.loop = boolean(j, "loop", place, false);
    e.fadeOut = milliseconds(j, "fadeOut", place, 0);
    e.snapshotVolume = number(j, "volume", place, 1.0f);
    if (e.snapshotVolume < 0 || e.snapshotVolume > 1) fail(place + ".volume", "expected a number in 0..1");

    if (j.contains("parameters")) {
        const json& list = array(j["parameters"], place + ".parameters");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = place + ".parameters[" + std::to_string(i) + "]";
            object(list[i], at, {"name", "min", "max", "default"});
            ParameterDescription p;
            p.name = text(list[i], "name", at, std::nullopt);
            p.minimum = number(list[i], "min", at, 0.0f);
            p.maximum = number(list[i], "max", at, 1.0f);
            // Must precede the clamp below, because std::clamp is undefined when the upper bound
            // is under the lower one.
            if (p.maximum < p.minimum) fail(at + ".max", "expected min <= max");
            // An omitted default becomes the minimum, and one outside the range is pulled in, not
            // refused: with 0..1, a default of 5 becomes 1.
            p.defaultValue = std::clamp(number(list[i], "default", at, p.minimum), p.minimum, p.maximum);
            e.parameters.push_back(std::move(p));
        }
    }
    if (j.contains("markers")) {
        const json& list = array(j["markers"], place + ".markers");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = place + ".markers[" + std::to_string(i) + "]";
            object(list[i], at, {"name", "position"});
            // Both keys are required. Markers keep the file's order; nothing here sorts them.
            e.markers.push_back({text(list[i], "name", at, std::nullopt),
                                 milliseconds(list[i], "position", at, std::nullopt)});
        }
    }
    if (j.contains("instruments")) {
        const json& list = array(j["instruments"], place + ".instruments");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = place + ".instruments[" + std::to_string(i) + "]";
            object(list[i], at, {"type", "name", "start", "length"});
            InstrumentDescription in;
            const std::string type = text(list[i], "type", at, std::nullopt);
            if (type == "sound") {
                in.kind = InstrumentKind::Sound;
                in.length = milliseconds(list[i], "length", at, std::nullopt);
            } else if (type == "programmer") {
                in.kind = InstrumentKind::Programmer;
                // Refused, not ignored, so a bank cannot state a length that would have no effect.
                if (list[i].contains("length"))
                    fail(at + ".length", "a programmer instrument lasts its sound");
            } else {
                fail(at + ".type", "expected \"sound\" or \"programmer\"");
            }
            // The name is optional for both types and ends up empty when omitted.
            in.name = text(list[i], "name", at, std::string());
            in.start = milliseconds(list[i], "start", at, 0);
            e.instruments.push_back(std::move(in));
        }
    }
    return e;
}

} // namespace

// `error` may be null and is written only on failure. An entry that fails discards everything read
// before it, so a caller gets a complete bank or none.
std::optional<BankData> readBank(const std::string& path, std::string* error) {
    std::string why;
    const std::optional<json> parsed = io::readJsonFile(path, why);
    if (!parsed) {
        if (error) *error = why;
        return std::nullopt;
    }
    const json& root = *parsed;
    try {
        object(root, "bank", {"loadAtStart", "events", "snapshots", "audioTable"});
        BankData bank;
        bank.loadAtStart = boolean(root, "loadAtStart", "bank", false);
        // This fixed order, not the order in the file, puts events before snapshots in
        // BankData::events.
        for (const char* section : {"events", "snapshots"}) {
            if (!root.contains(section)) continue;
            const json& list = array(root[section], section);
            for (std::size_t i = 0; i < list.size(); ++i)
                bank.events.push_back(event(list[i], std::string(section) + "[" + std::to_string(i) + "]",
                                            std::string_view(section) == "snapshots"));
        }
        if (root.contains("audioTable")) {
            const json& list = array(root["audioTable"], "audioTable");
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string at = "audioTable[" + std::to_string(i) + "]";
                object(list[i], at, {"key", "file", "length", "subsound"});
                SoundInfo info;
                info.key = text(list[i], "key", at, std::nullopt);
                // Without "file" the key doubles as the file name, which is why the key is read
                // first.
                info.file = text(list[i], "file", at, info.key);
                info.length = milliseconds(list[i], "length", at, std::nullopt);
                info.subsoundIndex = integer(list[i], "subsound", at, -1);
                bank.audioTable.push_back(std::move(info));
            }
        }
        return bank;
    } catch (const io::JsonError& e) {
        // Yields, for example, "<path>: events[2].path: missing".
        if (error) *error = path + ": " + e.place + ": " + e.message;
        return std::nullopt;
    }
}

} // namespace engine::audio
