/*
 * Judges an asset name as plain text first and joins it below the data folder second, so a refused
 * name never becomes a path.
 */
#include "engine/io/AssetPath.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine::io {

bool safeAssetName(std::string_view name) {
    // The ".." test matches anywhere, so "a..b" is refused as well, while "maps/town" passes.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> assetPath(std::string_view service, std::string_view folder, std::string_view name,
                                     std::string_view extension) {
    if (!safeAssetName(name)) {
        Log::warning("[" + std::string(service) + "] refused asset name '" + std::string(name) + "'");
        return std::nullopt;
    }
    return join(join(dataPath(), folder), std::string(name) + std::string(extension));
}

} // namespace engine::io
