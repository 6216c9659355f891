/*
 * Turns an object's name and position into a checkpoint key by hashing them and joining the result
 * to a fixed first component, so the same placement gives the same key again. The path functions
 * forward to the engine's persistent data folder.
 */
#include "game/Scripts/Other/AppSettings.h"

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/io/Md5.h"
#include "engine/io/NumberText.h"
#include "engine/io/Paths.h"

namespace Veskal {

const std::string AppSettings::savePath = "A-A";

std::string AppSettings::dataPathCompact() { return engine::io::persistentDataPath(); }

std::string AppSettings::savePathCompact() { return engine::io::persistentDataPath(); }

std::array<std::uint8_t, 16> AppSettings::GetHash(std::string_view text) { return engine::io::md5(text); }

std::string AppSettings::GetHashString(std::string_view text) { return engine::io::md5Hex(text, true); }

void AppSettings::MakeFolders() { engine::io::createDirectories(engine::io::parentPath(savePathCompact())); }

// For the name "Lamp" at x = 2, y = 10 the sum is 1.425 + 200, so the hashed text is
// "Lamp201.425". Changing the formula or the number format changes every key, and existing records
// are no longer found.
std::string AppSettings::PlacementHash(std::string_view name, float x, float y) {
    // The mixed precision is part of the key: y widened then scaled in double, x scaled in float.
    double d = static_cast<double>(y) * 0.1425 + static_cast<double>(x * 100.0f);
    return GetHashString(std::string(name) + engine::io::formatGeneral15(d));
}

// The z coordinate takes no part, so objects that differ only in depth share a hash.
std::string AppSettings::PlacementHash(const engine::GameObject& object) {
    engine::Vector3 p = object.transform().position();
    return PlacementHash(object.name(), p.x, p.y);
}

std::string AppSettings::Key(std::string_view text) { return engine::io::join(savePath, text); }

} // namespace Veskal
