#pragma once
// Where the scene manager gets scene content. Core reads no files: the data module installs a source
// that reads data/scenes/ when an engine is created (engine/data/DataSystem.h), and tests may install
// their own.

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A scene read and not yet built.
class SceneContent {
public:
    virtual ~SceneContent() = default;
    // Builds the scene's root objects, detached and in order; false (and one log line) when the content
    // is bad, with nothing left behind.
    virtual bool build(std::vector<GameObject*>& roots) const = 0;
};

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Whether a scene of that name can be read; false (and one log line) when it cannot.
    virtual bool exists(std::string_view name) const = 0;
    // Reads a scene for a later build; null (and one log line) when it is missing or unreadable.
    virtual std::shared_ptr<const SceneContent> read(std::string_view name) const = 0;
    // The scene's place in the project's build list, or -1.
    virtual int buildIndexOf(std::string_view name) const = 0;
};

} // namespace engine
