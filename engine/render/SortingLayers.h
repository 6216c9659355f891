#pragma once
// Sorting layers: named, ordered back to front. The list comes from "sortingLayers" in
// data/project/tags.json when present, else Background, Default, Foreground.

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

class SortingLayers {
public:
    // Reads the list from the project settings folder of the data folder (see above).
    static void load(const std::string& dataDir);
    // Replaces the list (tests); "Default" is added at the front when missing.
    static void set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // Position of the layer back to front; an unknown name ranks as "Default" (one warning per name).
    static int rank(std::string_view name);
};

} // namespace engine::render
