#pragma once
// The scene source of a running engine: scenes from data/scenes/<name>.json under the data folder
// (format in engine/data/SceneFile.h), build indices from the project's build list. A source made with
// a folder of extra scenes (the program's --scenes, the tests' test levels) looks there first, so a
// test level is loaded by name like any scene without shipping in data/scenes.

#include "engine/core/SceneSource.h"

#include <string>

namespace engine::data {

class FileSceneSource final : public SceneSource {
public:
    FileSceneSource() = default;
    // `extraFolder`: <extraFolder>/<name>.json is read before data/scenes; the caller checks that it is
    // a folder.
    explicit FileSceneSource(std::string extraFolder);

    bool exists(std::string_view name) const override;
    std::shared_ptr<const SceneContent> read(std::string_view name) const override;
    int buildIndexOf(std::string_view name) const override;

private:
    // The scene's file, `extra` when it is in the extra folder; empty (with one warning) for a name
    // that would leave the scenes folder.
    std::string scenePath(std::string_view name, bool& extra) const;

    std::string extraFolder_;
};

} // namespace engine::data
