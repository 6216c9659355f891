#include "engine/data/FileSceneSource.h"

#include "engine/core/Log.h"
#include "engine/data/Project.h"
#include "engine/data/SceneFile.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <string>

namespace engine::data {
namespace {

// Logs the one line of a scene that cannot be read; false when the file is missing.
bool present(std::string_view name, const std::string& path) {
    if (path.empty()) return false;
    if (io::exists(path)) return true;
    Log::error("Scene '" + std::string(name) + "' cannot be loaded: " + path + " is missing.");
    return false;
}

// A parsed scene file, built at activation.
class FileContent final : public SceneContent {
public:
    explicit FileContent(std::string label) : label_(std::move(label)) {}

    bool build(std::vector<GameObject*>& roots) const override {
        LoadResult built = buildObjects(doc, label_);
        if (!built.ok) {
            Log::error(built.error);
            return false;
        }
        roots = std::move(built.roots);
        return true;
    }

    nlohmann::json doc;

private:
    std::string label_;
};

} // namespace

FileSceneSource::FileSceneSource(std::string extraFolder) : extraFolder_(std::move(extraFolder)) {}

std::string FileSceneSource::scenePath(std::string_view name, bool& extra) const {
    std::optional<std::string> path = io::assetPath("SceneManager", "scenes", name, ".json");
    extra = false;
    if (!path) return "";
    if (!extraFolder_.empty()) {
        std::string inExtra = io::join(extraFolder_, std::string(name) + ".json");
        if (io::exists(inExtra)) {
            extra = true;
            return inExtra;
        }
    }
    return *path;
}

bool FileSceneSource::exists(std::string_view name) const {
    bool extra = false;
    return present(name, scenePath(name, extra));
}

std::shared_ptr<const SceneContent> FileSceneSource::read(std::string_view name) const {
    bool extra = false;
    const std::string path = scenePath(name, extra);
    if (!present(name, path)) return nullptr;
    // A data scene is named as the data files name it; an extra one by its path, which says where it is.
    auto content = std::make_shared<FileContent>(extra ? path : "scenes/" + std::string(name) + ".json");
    std::string error;
    if (!parseFile(path, content->doc, error)) {
        Log::error(error);
        return nullptr;
    }
    return content;
}

int FileSceneSource::buildIndexOf(std::string_view name) const { return Project::buildIndexOf(name); }

} // namespace engine::data
