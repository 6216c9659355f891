#pragma once
// Cloning prefabs and live objects. A live object is described in the scene-file form and built
// again from that (engine/data/SceneFile.h), so references inside the copy point to the copy and
// references outside keep their targets. The copy's pose is set before it joins a live parent or
// scene, so its awake sees it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <string_view>
#include <type_traits>

namespace engine {

// Clones a prefab from data/prefabs/<name>.json; null (and a log line) when it cannot be built.
// The copy is named "<name>(Clone)" and goes under `parent`, or into the active scene.
GameObject* instantiate(std::string_view prefabName, Transform* parent = nullptr);
GameObject* instantiate(std::string_view prefabName, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Clones a live object with its subtree; references inside the copy point to the copy's objects.
GameObject* instantiate(GameObject& original, Transform* parent = nullptr);
GameObject* instantiate(GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Clones the object of a component and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* instantiate(T& original, Transform* parent = nullptr) {
    GameObject& src = original.gameObject();
    const auto& comps = src.components();
    std::size_t index = 0;
    while (index < comps.size() && comps[index].get() != &original) ++index;
    GameObject* copy = instantiate(src, parent);
    if (!copy || index >= copy->components().size()) return nullptr;
    return dynamic_cast<T*>(copy->components()[index].get());
}

} // namespace engine
