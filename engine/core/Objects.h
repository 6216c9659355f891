#pragma once
// Finding and destroying objects; cloning is the data module's (engine/data/Instantiate.h). Lookups
// return active objects (inactive ones too where they take includeInactive) in a stable order: scenes
// in load order, then objects depth-first in creation (child) order, then components in the order added.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <vector>

namespace engine {

// The first active object with this tag, or null.
GameObject* findWithTag(std::string_view tag);
// Every active object with this tag.
std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
// The first active object (or any object, with includeInactive) of that name, or by path "A/B" from a
// root ("/A/B" likewise): the first in lookup order whose names along the path match, so a duplicate
// sibling name does not hide a later match.
GameObject* find(std::string_view nameOrPath, bool includeInactive = false);

// Walks every object of the loaded scenes in lookup order.
template <class F>
void forEachObject(F&& f, bool includeInactive) {
    for (Scene* s : SceneManager::loadedScenes()) {
        std::vector<GameObject*> roots = s->rootGameObjects();
        for (GameObject* r : roots) r->forEachInSubtree(f, includeInactive);
    }
}

// Where lookups meet an object: its scene's place among the loaded scenes, then its sibling index on
// each level from the root down. Objects compare in lookup order as these compare.
std::vector<int> lookupPlace(const GameObject& object);

// The first component of type T (or implementing interface T) on an active object, or null.
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    for (Scene* s : SceneManager::loadedScenes()) {
        for (GameObject* r : s->rootGameObjects()) {
            found = r->getComponentInChildren<T>(includeInactive);
            if (found) return found;
        }
    }
    return found;
}

// Every component of type T (or implementing interface T) on active objects, in lookup order.
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    forEachObject(
        [&](GameObject& g) {
            for (T* t : g.getComponents<T>()) out.push_back(t);
        },
        includeInactive);
    return out;
}

// Destroys at the end of the frame, or after `delay` seconds of scaled time.
void destroy(Object& object, float delay = 0);
inline void destroy(Object* object, float delay = 0) {
    if (object) destroy(*object, delay);
}
// Destroys now (onDisable, onDestroy, Refs null at once).
void destroyImmediate(Object& object);

} // namespace engine
