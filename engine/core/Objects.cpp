#include "engine/core/Objects.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {
namespace {

// Finds the first active object matching `pred`, in lookup order.
template <class P>
GameObject* findFirst(P&& pred) {
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* r : s->rootGameObjects()) {
            GameObject* found = nullptr;
            r->forEachInSubtree(
                [&](GameObject& g) {
                    if (!found && pred(g)) found = &g;
                },
                false);
            if (found) return found;
        }
    return nullptr;
}

} // namespace

std::vector<int> lookupPlace(const GameObject& object) {
    std::vector<int> place;
    for (const Transform* t = &object.transform(); t; t = t->parent()) place.push_back(t->siblingIndex());
    const std::vector<Scene*>& scenes = SceneManager::loadedScenes();
    place.push_back(
        static_cast<int>(std::find(scenes.begin(), scenes.end(), object.scene()) - scenes.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

GameObject* findWithTag(std::string_view tag) {
    return findFirst([&](GameObject& g) { return g.compareTag(tag); });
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

GameObject* find(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos)
        return findFirst([&](GameObject& g) { return g.name() == nameOrPath; });
    std::string_view rootName = nameOrPath.substr(0, slash);
    std::string_view rest = nameOrPath.substr(slash + 1);
    for (Scene* s : SceneManager::loadedScenes())
        for (GameObject* r : s->rootGameObjects()) {
            if (r->name() != rootName || !r->activeInHierarchy()) continue;
            Transform* t = r->transform().find(rest);
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    return nullptr;
}

void destroy(Object& object, float delay) { World::current().destroy(object, delay); }

void destroyImmediate(Object& object) { World::current().destroyImmediate(object); }

} // namespace engine
