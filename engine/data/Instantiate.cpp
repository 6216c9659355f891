/*
 * Makes copies of prefabs and live objects by building new objects from a JSON description. The
 * public overloads differ only in where that description comes from: a live object is described on
 * the spot, a prefab is looked up by name. Both routes end in place, which builds, names, poses
 * and attaches the single root. A null position or rotation leaves that part of the described pose
 * as it is.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/data/SceneFile.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Builds objects from a description and places the root under `parent` or in the active scene.
GameObject* place(const nlohmann::json& doc, std::string_view label, Transform* parent,
                  const Vector3* position, const Quaternion* rotation, const std::string& cloneName) {
    data::LoadResult built = data::buildObjects(doc, label);
    if (!built.ok) {
        Log::error(built.error);
        return nullptr;
    }
    if (built.roots.size() != 1) {
        Log::error(std::string(label) + ": a prefab must have exactly one root object.");
        // These roots have not joined a scene yet, so the refused build is disposed of here.
        World::destroyDetached(built.roots);
        return nullptr;
    }
    GameObject* root = built.roots.front();
    root->setName(cloneName);
    Transform& t = root->transform();
    // A parent that is itself in no scene counts as no parent: the copy goes to the scene for new
    // objects and the pose is used as given.
    if (parent && parent->gameObject().scene()) {
        // Pose first, then the parent: joining a live parent is what activates the copy.
        if (position) t.setLocalPosition(parent->inverseTransformPoint(*position));
        // Only the turn about z is carried over: a wanted angle of 90 under a parent at 30 gives a
        // local angle of 60.
        if (rotation) t.setLocalEulerZ(rotation->zDegrees() - parent->eulerZ());
        t.setParent(parent, false);
    } else {
        if (position) t.setLocalPosition(*position);
        if (rotation) t.setLocalRotation(*rotation);
        World::current().attach({root}, SceneManager::instance().sceneForNewObjects());
    }
    return root;
}

GameObject* clone(GameObject& original, Transform* parent, const Vector3* position,
                  const Quaternion* rotation) {
    nlohmann::json doc = data::describe({&original});
    return place(doc, "clone of '" + original.name() + "'", parent, position, rotation,
                 original.name() + "(Clone)");
}

GameObject* fromPrefab(std::string_view name, Transform* parent, const Vector3* position,
                       const Quaternion* rotation) {
    const nlohmann::json* doc = data::prefab(name);
    if (!doc) {
        Log::error("Prefab '" + std::string(name) + "' cannot be instantiated: it is missing or malformed.");
        return nullptr;
    }
    return place(*doc, "prefabs/" + std::string(name) + ".json", parent, position, rotation,
                 std::string(name) + "(Clone)");
}

} // namespace

GameObject* instantiate(std::string_view prefabName, Transform* parent) {
    return fromPrefab(prefabName, parent, nullptr, nullptr);
}

GameObject* instantiate(std::string_view prefabName, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return fromPrefab(prefabName, parent, &position, &rotation);
}

GameObject* instantiate(GameObject& original, Transform* parent) {
    return clone(original, parent, nullptr, nullptr);
}

GameObject* instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    return clone(original, parent, &position, &rotation);
}

} // namespace engine
