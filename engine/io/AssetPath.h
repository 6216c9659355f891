#pragma once
// Asset names (scenes, sprites, images, prefabs, videos, banks, fonts, animation data) come from data
// files and the command line, so one resolver turns every one of them into a path, and a name can
// never reach outside its folder of the data folder.

#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// Whether a name stays inside the folder it is joined to: not empty, not absolute, no "..", no
// backslash, no NUL.
bool safeAssetName(std::string_view name);
// dataPath()/<folder>/<name><extension>; nullopt and one warning from `service` for a name that
// safeAssetName refuses.
std::optional<std::string> assetPath(std::string_view service, std::string_view folder, std::string_view name,
                                     std::string_view extension = "");

} // namespace engine::io
