#pragma once
// A loaded scene: its name, build index and root objects.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    // Index in the project's scene list; -1 for scenes not listed there.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // The root objects in order; valid until a root is added, removed or moved.
    const std::vector<GameObject*>& rootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size() - holes_); }

private:
    friend class SceneManager;
    friend class World;
    friend class Transform;

    // Appends a root.
    void addRoot(GameObject& g);
    // Takes a root out in constant time; the order of the others is kept.
    void removeRoot(GameObject& g);
    // The place of a root among the roots.
    int rootIndex(const GameObject& g) const;
    // Moves a root to `index` (clamped) among the roots.
    void moveRoot(GameObject& g, int index);
    // Squeezes removed roots out and renumbers the ones after the first gap.
    void compactRoots() const;

    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    // Removed roots are nulled in place and squeezed out at the next read, so unloading a scene of
    // many roots is linear.
    mutable std::vector<GameObject*> roots_;
    mutable std::size_t holes_ = 0;
};

} // namespace engine
