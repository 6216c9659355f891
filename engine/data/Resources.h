#pragma once
// Resources by name: text and JSON files under data/resources/, read once per engine and kept by the
// running engine's data system.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::data {

class Resources {
public:
    // The text of data/resources/<name> (with or without ".json"/".txt"); nullopt when missing or when
    // the name would leave the resources folder (one warning).
    static std::optional<std::string> text(std::string_view name);
    // The parsed JSON of data/resources/<name>.json; null (and one warning) when missing or malformed.
    static const nlohmann::json* json(std::string_view name);
};

} // namespace engine::data
