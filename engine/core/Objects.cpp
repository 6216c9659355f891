/*
 * Lookups walk the loaded scenes, their roots and then each subtree, so the first match is the
 * earliest in that order. Single-name and tag searches share findFirst, while paths go through
 * matchPath, which follows names downward from a root. Destruction is handed to the current World.
 */
#include "engine/core/Objects.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

// Finds the first object matching `pred` (active ones only unless includeInactive), in lookup order.
template <class P>
GameObject* findFirst(P&& pred, bool includeInactive) {
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* r : s->rootGameObjects()) {
            GameObject* found = nullptr;
            r->forEachInSubtree(
                [&](GameObject& g) {
                    // The callback has no way to stop the walk, so once something is found the
                    // remaining objects are visited without running the predicate.
                    if (!found && pred(g)) found = &g;
                },
                includeInactive);
            if (found) return found;
        }
    return nullptr;
}

// The first object at or below `g`, depth-first, whose names from `g` down are the parts of `path`
// (`g` itself named by the first part).
GameObject* matchPath(GameObject& g, std::string_view path, bool includeInactive) {
    if (!includeInactive && !g.activeInHierarchy()) return nullptr;
    const std::size_t slash = path.find('/');
    if (g.name() != path.substr(0, slash)) return nullptr;
    if (slash == std::string_view::npos) return &g;
    // A child that matches the next part but fails further down does not end the search. With two
    // children named B under A, "A/B/C" tries the second B when the first has no C.
    for (Transform* child : g.transform().children())
        if (GameObject* found = matchPath(child->gameObject(), path.substr(slash + 1), includeInactive))
            return found;
    return nullptr;
}

} // namespace

// An object in the second loaded scene, under the root with sibling index 2, as its first child,
// gives {1, 2, 0}. A parent's place is a prefix of its child's, so it compares as earlier. A scene
// that is not in the loaded list gets the list's size and so sorts after all loaded ones.
std::vector<int> lookupPlace(const GameObject& object) {
    std::vector<int> place;
    for (const Transform* t = &object.transform(); t; t = t->parent()) place.push_back(t->siblingIndex());
    const std::vector<Scene*>& scenes = SceneManager::loadedScenes();
    place.push_back(
        static_cast<int>(std::find(scenes.begin(), scenes.end(), object.scene()) - scenes.begin()));
    // The parts were gathered from the object upward, with the scene last.
    std::reverse(place.begin(), place.end());
    return place;
}

GameObject* findWithTag(std::string_view tag) {
    return findFirst([&](GameObject& g) { return g.compareTag(tag); }, false);
}

std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    forEachObject(
        [&](GameObject& g) {
            if (g.compareTag(tag)) out.push_back(&g);
        },
        false);
    return out;
}

GameObject* find(std::string_view nameOrPath, bool includeInactive) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    if (nameOrPath.find('/') == std::string_view::npos)
        return findFirst([&](GameObject& g) { return g.name() == nameOrPath; }, includeInactive);
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* r : s->rootGameObjects())
            if (GameObject* found = matchPath(*r, nameOrPath, includeInactive)) return found;
    return nullptr;
}

void destroy(Object& object, float delay) { World::current().destroy(object, delay); }

void destroyImmediate(Object& object) { World::current().destroyImmediate(object); }

} // namespace engine
