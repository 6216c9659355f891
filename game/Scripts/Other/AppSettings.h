#pragma once
// Paths and keys of the save files, and the text hash used in checkpoint keys.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Veskal {

class AppSettings {
public:
    // First component of every checkpoint key; never a folder on disk.
    static const std::string savePath;
    // Folder of the settings file "data.json" and of "controls.json": the persistent data folder.
    static std::string dataPathCompact();
    // Base of the checkpoint files: the persistent data folder.
    static std::string savePathCompact();

    // MD5 of the UTF-8 text.
    static std::array<std::uint8_t, 16> GetHash(std::string_view text);
    // MD5 of the UTF-8 text as 32 upper-case hexadecimal digits.
    static std::string GetHashString(std::string_view text);
    // Creates the folder that contains savePathCompact (the folder that holds the file "last").
    static void MakeFolders();

    // The placement hash of an object: its name followed by y * 0.1425 + x * 100 in the 15-digit
    // general format ("." always), hashed. Computed from the position the object has now.
    static std::string PlacementHash(const engine::GameObject& object);
    static std::string PlacementHash(std::string_view name, float x, float y);
    // "A-A" joined with `text` by the path separator: the form of every checkpoint key.
    static std::string Key(std::string_view text);
};

} // namespace Veskal
