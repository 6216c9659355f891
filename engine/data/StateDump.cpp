/*
 * Walks the loaded scenes and flattens each object tree into one list, giving every object its
 * full path instead of nesting its children. Component fields come from describeFields(), with a
 * context that writes references as places rather than ids. Writing the dump to disk is a thin
 * step on top of the same JSON.
 */
#include "engine/data/StateDump.h"

#include "engine/core/FieldTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldCodecs.h"
#include "engine/data/SceneFile.h"
#include "engine/io/Files.h"

namespace engine::data {
namespace {

using json = nlohmann::json;

// Recurses up to the root and adds names on the way back, so Child below Engine gives
// "Engine/Child". Siblings with equal names share a path.
std::string pathOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return parent ? pathOf(parent->gameObject()) + "/" + object.name() : object.name();
}

class PathContext final : public SceneWriteContext {
public:
    // A target that no longer resolves is null, fails both casts and is written as null. A
    // component is given as its object's place plus its type name.
    json reference(ObjectId target) const override {
        Object* o = Object::resolve(target);
        if (const auto* g = dynamic_cast<GameObject*>(o)) return placeOf(*g);
        if (const auto* c = dynamic_cast<Component*>(o)) {
            json out = placeOf(c->gameObject());
            out["component"] = c->typeInfo().name;
            return out;
        }
        return nullptr;
    }

private:
    static json placeOf(const GameObject& g) {
        // An object that belongs to no scene gets a null scene name.
        return json{{"scene", g.scene() ? json(g.scene()->name()) : json(nullptr)}, {"object", pathOf(g)}};
    }
};

// Appends the object before its children, which yields the depth-first order. Destroyed components
// and children are left out.
void describeObject(GameObject& object, const PathContext& context, json& out) {
    const Vector3 position = object.transform().position();
    json components = json::array();
    for (const auto& c : object.components()) {
        if (!c->alive() || c.get() == &object.transform()) continue;
        components.push_back(json{{"type", c->typeInfo().name},
                                  {"enabled", c->enabled()},
                                  {"fields", describeFields(*c, context)}});
    }
    out.push_back(json{{"path", pathOf(object)},
                       {"active", object.activeSelf()},
                       {"activeInHierarchy", object.activeInHierarchy()},
                       {"position", writeSceneValue(fieldType<Vector3>(), &position, context)},
                       {"components", std::move(components)}});
    for (Transform* child : object.transform().children())
        if (child->gameObject().alive()) describeObject(child->gameObject(), context, out);
}

} // namespace

json describeState() {
    const PathContext context;
    json scenes = json::array();
    for (const Scene* scene : SceneManager::loadedScenes()) {
        json objects = json::array();
        for (GameObject* root : scene->rootGameObjects())
            if (root->alive()) describeObject(*root, context, objects);
        scenes.push_back(json{{"name", scene->name()}, {"objects", std::move(objects)}});
    }
    return json{{"frame", Time::frameCount()}, {"time", Time::timeAsDouble()}, {"scenes", std::move(scenes)}};
}

bool writeStateDump(const std::string& path) {
    // dump(1) puts each value on its own line with one space of indent per level, which keeps
    // dumps easy to compare.
    if (io::writeTextAtomic(path, describeState().dump(1) + "\n")) return true;
    Log::warning("[StateDump] " + path + " cannot be written.");
    return false;
}

} // namespace engine::data
