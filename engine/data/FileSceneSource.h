#pragma once
// The scene source of a running engine: scenes from data/scenes/<name>.json under the data folder
// (format in engine/data/SceneFile.h), build indices from the project's build list.

#include "engine/core/SceneSource.h"

namespace engine::data {

class FileSceneSource final : public SceneSource {
public:
    bool exists(std::string_view name) const override;
    std::shared_ptr<const SceneContent> read(std::string_view name) const override;
    int buildIndexOf(std::string_view name) const override;
};

} // namespace engine::data
