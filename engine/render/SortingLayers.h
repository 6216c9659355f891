#pragma once
// Sorting layers: named, ordered back to front. The list is the project settings' (data/project/
// tags.json "sortingLayers", else Background, Default, Foreground) of the running engine.

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class SortingLayers {
public:
    // Replaces the running engine's list (tests); "Default" is added at the front when missing.
    static void set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // Position of the layer back to front; an unknown name ranks as "Default" (one warning per name
    // and engine).
    static int rank(std::string_view name);
};

} // namespace engine::render
