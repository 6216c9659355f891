/*
 * Keeps a scene's ordered root list, with each root storing its own slot number. Removal leaves a
 * null hole, so the functions that read or reorder the list compact it first; a stored slot is a
 * true place among the roots only after that.
 */
#include "engine/core/Scene.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

const std::vector<GameObject*>& Scene::rootGameObjects() const {
    compactRoots();
    return roots_;
}

void Scene::addRoot(GameObject& g) {
    g.rootSlot_ = static_cast<std::uint32_t>(roots_.size());
    roots_.push_back(&g);
}

void Scene::removeRoot(GameObject& g) {
    ENGINE_ASSERT(g.rootSlot_ < roots_.size() && roots_[g.rootSlot_] == &g);
    roots_[g.rootSlot_] = nullptr;
    ++holes_;
}

int Scene::rootIndex(const GameObject& g) const {
    compactRoots();
    return static_cast<int>(g.rootSlot_);
}

void Scene::moveRoot(GameObject& g, int index) {
    compactRoots();
    const std::size_t from = g.rootSlot_;
    roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(from));
    // The clamp uses the size after the erase, so moving A to 2 in A B C gives B C A.
    const std::size_t to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(roots_.size())));
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(to), &g);
    for (std::size_t i = std::min(from, to); i < roots_.size(); ++i)
        roots_[i]->rootSlot_ = static_cast<std::uint32_t>(i);
}

void Scene::compactRoots() const {
    if (holes_ == 0) return;
    auto first = std::find(roots_.begin(), roots_.end(), nullptr);
    // For A, hole, B, hole, C, out starts at 1: B takes slot 1, C slot 2, and the list shrinks to
    // 3.
    std::size_t out = static_cast<std::size_t>(first - roots_.begin());
    for (std::size_t i = out; i < roots_.size(); ++i)
        if (GameObject* g = roots_[i]) {
            g->rootSlot_ = static_cast<std::uint32_t>(out);
            roots_[out++] = g;
        }
    roots_.resize(out);
    holes_ = 0;
}

} // namespace engine
