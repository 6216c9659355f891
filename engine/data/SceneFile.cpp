/*
 * Converts between JSON documents and object trees in both directions. Reading takes two passes:
 * the first creates the objects, transforms and components and records their ids, the second fills
 * in the component fields, so a reference can name something that appears later in the document.
 * Writing mirrors this: ids are handed out to the whole set first, then the JSON is produced with
 * references looked up among those ids. Both directions pass field values through the same field
 * codecs and hand them a context that turns references into objects or back. Prefab documents are
 * cached in parsed form by the running engine's data system.
 */
#include "engine/data/SceneFile.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/data/DataSystem.h"
#include "engine/data/FieldCodecs.h"
#include "engine/io/AssetPath.h"
#include "engine/io/JsonFile.h"

#include <memory>
#include <unordered_map>

namespace engine::data {
namespace {

using nlohmann::json;

// Deeper files are refused rather than risking the stack of the recursive build and teardown.
constexpr int maxDepth = 200;

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string unexpected(const char* expected, const json& value) {
    return std::string("expected ") + expected + ", got " + jsonKind(value);
}

// Builds one document and is meant for a single run, since run() moves the roots and the error
// out. It is also the read context of the field codecs, which ask find() for the targets of
// references.
class Builder final : public SceneReadContext {
public:
    explicit Builder(std::string_view label) : label_(label) {}

    LoadResult run(const json& doc) {
        LoadResult result;
        // The order matters: setFields() needs the complete id table that build() leaves behind,
        // and it is skipped when build() fails.
        if (build(doc) && setFields()) {
            result.ok = true;
            result.roots = std::move(roots_);
        } else {
            // Destroying the roots covers the whole tree, because each new object is either listed
            // in roots_ or parented below one that is before anything else about it can fail.
            World::destroyDetached(roots_);
            result.error = std::move(error_);
        }
        return result;
    }

    // Null means that the document gives no such id. The table is complete only once build() has
    // finished, so an earlier lookup could miss a later object.
    Object* find(std::uint64_t fileId) const override {
        const auto it = ids_.find(fileId);
        return it == ids_.end() ? nullptr : it->second;
    }

private:
    // Field values put aside by addComponent() until all objects exist. The fields pointer refers
    // into the document given to run(), which must therefore stay alive and unchanged until
    // setFields() is done.
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const json* fields;
        std::string where;
    };

    // Joins label, place and message with colons and returns false, so that callers can fail and
    // return in one statement. For label "a.json", place "objects[2]" and message "expected an
    // object, got string" the line is "a.json: objects[2]: expected an object, got string". An
    // empty place is left out.
    bool fail(const std::string& where, const std::string& message) {
        error_ = label_;
        if (!where.empty()) error_ += ": " + where;
        error_ += ": " + message;
        return false;
    }

    bool build(const json& doc) {
        // For a document that is not an object, end() is just a placeholder; the check below tests
        // is_object() again before it looks at the iterator. An empty "objects" array passes and
        // gives a successful result without roots.
        const auto objects = doc.is_object() ? doc.find("objects") : doc.end();
        if (!doc.is_object() || objects == doc.end() || !objects->is_array())
            return fail("", "expected an object with an \"objects\" array");
        for (std::size_t i = 0; i < objects->size(); ++i)
            if (!buildObject((*objects)[i], nullptr, "objects[" + std::to_string(i) + "]", 0)) return false;
        return true;
    }

    // Reads an optional "id"; 0 when absent.
    bool readId(const json& node, const std::string& where, std::uint64_t& id) {
        id = 0;
        const auto it = node.find("id");
        if (it == node.end()) return true;
        // The JSON parser stores non-negative whole numbers as unsigned, so this one test turns
        // away -3, 1.0 and "1" alike. A document put together in code must use an unsigned type
        // for its ids too, as Describer does.
        if (!it->is_number_unsigned() || it->get<std::uint64_t>() == 0)
            return fail(where, "'id' must be a positive integer, got " + it->dump());
        id = it->get<std::uint64_t>();
        return true;
    }

    // Objects, transforms and components share one id table, so an object and a component cannot
    // both be 5. Zero stands for "no id" and is not entered, which means find(0) gives null.
    bool claim(std::uint64_t id, Object& target, const std::string& where) {
        if (id == 0) return true;
        if (!ids_.emplace(id, &target).second) return fail(where, "duplicate id " + std::to_string(id));
        return true;
    }

    // Refuses keys outside the known list, so a misspelt "postion" is reported instead of leaving
    // the default in place unnoticed.
    bool checkKeys(const json& node, std::initializer_list<std::string_view> known,
                   const std::string& where) {
        for (const auto& [key, value] : node.items()) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || key == k;
            if (!ok) return fail(where, "unknown key " + inQuotes(key));
        }
        return true;
    }

    // Creates the object, reads its own settings and components, then recurses into its children.
    // Roots have depth 0, so depth 200 is still accepted and a chain may hold 201 objects. Errors
    // use the position in the array (place) until the name and id are known, and the readable
    // label (where) after that.
    bool buildObject(const json& node, Transform* parent, const std::string& place, int depth) {
        if (depth > maxDepth)
            return fail(place, "objects are nested more than " + std::to_string(maxDepth) + " deep");
        if (!node.is_object()) return fail(place, unexpected("an object", node));
        std::string name = "GameObject";
        if (const auto it = node.find("name"); it != node.end()) {
            if (!it->is_string()) return fail(place, "'name': " + unexpected("string", *it));
            name = it->get<std::string>();
        }
        std::uint64_t id = 0;
        // The id is read before the full label is made, because the label includes it; an error in
        // the id itself can therefore name the object only by its name.
        if (!readId(node, "object " + inQuotes(name), id)) return false;
        const std::string where = "object " + inQuotes(name) + (id ? " (id " + std::to_string(id) + ")" : "");
        if (!checkKeys(node, {"id", "name", "tag", "layer", "active", "transform", "components", "children"},
                       where))
            return false;

        GameObject& object = GameObject::createDetached(name);
        // Reachable from the roots from here on, so a later failure frees it.
        if (parent)
            object.transform().setParent(parent, false);
        else
            roots_.push_back(&object);
        if (!claim(id, object, where)) return false;

        if (const auto it = node.find("tag"); it != node.end()) {
            if (!it->is_string()) return fail(where, "'tag': " + unexpected("string", *it));
            object.setTag(it->get<std::string>());
        }
        if (const auto it = node.find("layer"); it != node.end() && !readLayer(*it, object, where))
            return false;
        if (const auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) return fail(where, "'active': " + unexpected("bool", *it));
            object.setActive(it->get<bool>());
        }
        if (const auto it = node.find("transform"); it != node.end() && !readTransform(*it, object, where))
            return false;
        if (const auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) return fail(where, "'components': " + unexpected("an array", *it));
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!addComponent((*it)[i], object, where, i)) return false;
        }
        if (const auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) return fail(where, "'children': " + unexpected("an array", *it));
            // Children are parented in array order. Their place extends this object's label, so an
            // error deep down still shows which parent it came from.
            for (std::size_t i = 0; i < it->size(); ++i)
                if (!buildObject((*it)[i], &object.transform(),
                                 where + ", children[" + std::to_string(i) + "]", depth + 1))
                    return false;
        }
        return true;
    }

    // Accepts a layer number or a layer name; names are looked up in LayerMask, so the layer names
    // must be in place before a file that uses them is built.
    bool readLayer(const json& value, GameObject& object, const std::string& where) {
        int layer = -1;
        if (value.is_number_integer()) {
            // Read as 64 bits so that the range check sees the real number: 4294967296 would
            // become 0 if it were cut to 32 bits first. Unsigned values from 2^63 up turn negative
            // here and are refused as well.
            const auto n = value.get<std::int64_t>();
            if (n < 0 || n >= LayerMask::layerCount)
                return fail(where, "'layer' " + value.dump() + " is not in 0..31");
            layer = static_cast<int>(n);
        } else if (value.is_string()) {
            layer = LayerMask::nameToLayer(value.get<std::string>());
            if (layer < 0) return fail(where, "unknown layer " + inQuotes(value.get<std::string>()));
        } else {
            return fail(where, "'layer': " + unexpected("an int or a layer name", value));
        }
        object.setLayer(layer);
        return true;
    }

    // Reads one transform value through the field kinds, so its errors read like field errors.
    bool readValue(const FieldType& type, void* target, const json& value, const std::string& where,
                   std::string_view key) {
        // error.path is the place inside the value where reading stopped. It is added directly
        // behind the key, so both read as one field name in the message.
        FieldError error;
        if (readSceneValue(type, target, value, *this, error)) return true;
        return fail(where + ", field '" + std::string(key) + error.path + "'", error.message);
    }

    // The transform already exists with its object, so this only changes it. Values are local to
    // the parent, and a key that is absent leaves that part as it was.
    bool readTransform(const json& node, GameObject& object, const std::string& objectWhere) {
        const std::string where = objectWhere + ", transform";
        if (!node.is_object()) return fail(where, unexpected("an object", node));
        if (!checkKeys(node, {"id", "position", "rotation", "scale"}, where)) return false;
        Transform& t = object.transform();
        std::uint64_t id = 0;
        if (!readId(node, where, id) || !claim(id, t, where)) return false;
        if (const auto it = node.find("position"); it != node.end()) {
            // The codec starts from the current value, so members missing from the JSON keep what
            // the transform has.
            Vector3 p = t.localPosition();
            if (!readValue(fieldType<Vector3>(), &p, *it, where, "position")) return false;
            t.setLocalPosition(p);
        }
        if (const auto it = node.find("rotation"); it != node.end()) {
            // A plain number goes through the float codec and becomes a turn about z, while an
            // object is read as a quaternion. Other kinds are refused here, with a message that
            // names both accepted forms.
            if (it->is_number()) {
                float degrees = 0;
                if (!readValue(fieldType<float>(), &degrees, *it, where, "rotation")) return false;
                t.setLocalRotation(Quaternion::fromZ(degrees));
            } else if (it->is_object()) {
                Quaternion q = t.localRotation();
                if (!readValue(fieldType<Quaternion>(), &q, *it, where, "rotation")) return false;
                t.setLocalRotation(q);
            } else {
                return fail(where + ", field 'rotation'", unexpected("degrees or a quaternion", *it));
            }
        }
        if (const auto it = node.find("scale"); it != node.end()) {
            Vector3 s = t.localScale();
            if (!readValue(fieldType<Vector3>(), &s, *it, where, "scale")) return false;
            t.setLocalScale(s);
        }
        return true;
    }

    // Checks the entry and its type, adds the component to the object and queues its fields
    // without setting them, since a field may refer to an object that has not been built yet.
    bool addComponent(const json& node, GameObject& object, const std::string& objectWhere,
                      std::size_t index) {
        const std::string place = objectWhere + ", components[" + std::to_string(index) + "]";
        if (!node.is_object()) return fail(place, unexpected("an object", node));
        const auto typeName = node.find("type");
        if (typeName == node.end() || !typeName->is_string())
            return fail(place,
                        "'type': " + (typeName == node.end() ? std::string("the component type is missing")
                                                             : unexpected("a type name", *typeName)));
        const std::string name = typeName->get<std::string>();
        std::uint64_t id = 0;
        // Uses the array position as the place, because the label made next needs the id.
        if (!readId(node, place, id)) return false;
        const std::string where =
            objectWhere + ", component " + name + (id ? " (id " + std::to_string(id) + ")" : "");
        if (!checkKeys(node, {"type", "id", "enabled", "fields"}, where)) return false;

        const TypeInfo* type = TypeRegistry::find(name);
        // All type checks come before create(), so a refused entry adds nothing to the object. The
        // transform is refused because the object already has one, and a type without a create
        // function cannot be instantiated.
        if (!type || !type->isComponent) return fail(where, "unknown component type " + inQuotes(name));
        if (type->isA(Transform::staticType()))
            return fail(where, "the transform is given by the object's \"transform\", not as a component");
        if (!type->create) return fail(where, "component type " + inQuotes(name) + " is abstract");

        Component& component = object.addComponent(*type, type->create());
        if (!claim(id, component, where)) return false;
        if (const auto it = node.find("enabled"); it != node.end()) {
            if (!it->is_boolean()) return fail(where, "'enabled': " + unexpected("bool", *it));
            component.setEnabled(it->get<bool>());
        }
        if (const auto it = node.find("fields"); it != node.end()) {
            if (!it->is_object()) return fail(where, "'fields': " + unexpected("an object", *it));
            // Stores a pointer to the JSON rather than a copy, together with the label that later
            // errors need.
            pending_.push_back({&component, type, &*it, where});
        }
        return true;
    }

    // Second pass, in the order the components were added. The first bad field ends it; fields set
    // before that do not matter, as run() then destroys the whole tree.
    bool setFields() {
        for (const PendingFields& p : pending_) {
            for (const auto& [key, value] : p.fields->items()) {
                const TypeInfo* declaring = nullptr;
                const FieldInfo* field = p.type->findField(key, &declaring);
                if (!field) return fail(p.where, "unknown field " + inQuotes(key));
                // Field access works on an untyped pointer, so it must be the address of the part
                // that declares the field, which can differ from the Component address in a
                // derived type. Types without a conversion function use the component's address as
                // it is.
                void* self = declaring->fromComponent ? declaring->fromComponent(p.component) : p.component;
                if (!readValue(*field->type, field->access(self), value, p.where, key)) return false;
            }
        }
        return true;
    }

    std::string label_;
    std::string error_;
    // Top-level objects only; everything else is reached through the transform hierarchy.
    std::vector<GameObject*> roots_;
    std::unordered_map<std::uint64_t, Object*> ids_;
    std::vector<PendingFields> pending_;
};

// Hashes an ObjectId by packing the index into the upper 32 bits and the generation into the lower
// ones: index 1 with generation 2 gives 0x100000002. A reused index with a new generation thus
// gives a different value to hash.
struct IdKey {
    std::size_t operator()(ObjectId id) const {
        return std::hash<std::uint64_t>()((std::uint64_t{id.index} << 32) | id.generation);
    }
};

// Writes live objects in two passes, so that a reference to an object written later already finds
// its id. It is the write context of the field codecs and is used for one run.
class Describer final : public SceneWriteContext {
public:
    json run(const std::vector<GameObject*>& roots) {
        // Both loops must skip the same roots, because write() looks ids up with at(), which
        // throws for an object that was not numbered.
        for (GameObject* r : roots)
            if (r && r->alive()) number(*r);
        json objects = json::array();
        for (GameObject* r : roots)
            if (r && r->alive()) objects.push_back(write(*r));
        return json{{"objects", std::move(objects)}};
    }

    // A target in the described set becomes its file id, a live one outside it an "external"
    // record, and one that no longer resolves null.
    json reference(ObjectId target) const override {
        if (const auto it = ids_.find(target); it != ids_.end()) return it->second;
        // A destroyed target reads null either way.
        if (!Object::resolve(target)) return nullptr;
        return json{{"external", target.index}, {"generation", target.generation}};
    }

private:
    // Hands out ids from 1 upwards. An object with its transform and one more component takes 1 to
    // 3, and its first child starts at 4. The transform needs no step of its own, since it is
    // among the components.
    void number(GameObject& object) {
        ids_.emplace(object.objectId(), ++last_);
        for (const auto& c : object.components())
            if (c->alive()) ids_.emplace(c->objectId(), ++last_);
        for (Transform* child : object.transform().children())
            if (child->gameObject().alive()) number(child->gameObject());
    }

    // Must visit the same live components and children as number(), or at() throws. The transform
    // values are local, matching what readTransform() sets.
    json write(GameObject& object) {
        const Transform& t = object.transform();
        const Vector3 position = t.localPosition();
        const Quaternion rotation = t.localRotation();
        const Vector3 scale = t.localScale();
        json out{{"id", ids_.at(object.objectId())},
                 {"name", object.name()},
                 {"tag", object.tag()},
                 {"layer", object.layer()},
                 {"active", object.activeSelf()},
                 {"transform",
                  {{"id", ids_.at(t.objectId())},
                   {"position", writeSceneValue(fieldType<Vector3>(), &position, *this)},
                   {"rotation", writeSceneValue(fieldType<Quaternion>(), &rotation, *this)},
                   {"scale", writeSceneValue(fieldType<Vector3>(), &scale, *this)}}}};
        json components = json::array();
        for (const auto& c : object.components()) {
            // The transform is already written under its own key, and addComponent() would refuse
            // it as a component when the result is built again.
            if (!c->alive() || c.get() == &t) continue;
            components.push_back(json{{"type", c->typeInfo().name},
                                      {"id", ids_.at(c->objectId())},
                                      {"enabled", c->enabled()},
                                      {"fields", describeFields(*c, *this)}});
        }
        out["components"] = std::move(components);
        json children = json::array();
        for (Transform* child : t.children())
            if (child->gameObject().alive()) children.push_back(write(child->gameObject()));
        out["children"] = std::move(children);
        return out;
    }

    std::unordered_map<ObjectId, std::uint64_t, IdKey> ids_;
    std::uint64_t last_ = 0;
};

} // namespace

// Fields are keyed by name alone. As in setFields(), the component pointer is first converted to
// the type that declares the field.
json describeFields(Component& component, const SceneWriteContext& context) {
    json fields = json::object();
    for (const auto& [declaring, field] : component.typeInfo().allFields()) {
        void* self = declaring->fromComponent ? declaring->fromComponent(&component) : &component;
        fields[field->name] = writeSceneValue(*field->type, field->access(self), context);
    }
    return fields;
}

// The document has to outlive only this call, as the pending field pointers go away with the
// builder.
LoadResult buildObjects(const json& doc, std::string_view fileLabel) { return Builder(fileLabel).run(doc); }

// On failure out is left untouched and error holds the reason.
bool parseFile(const std::string& path, json& out, std::string& error) {
    auto parsed = io::readJsonFile(path, error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

// A parse failure returns the default result, so ok is false and roots is empty, with only the
// error filled in.
LoadResult loadFile(const std::string& path) {
    json doc;
    LoadResult result;
    if (!parseFile(path, doc, result.error)) return result;
    return buildObjects(doc, path);
}

json describe(const std::vector<GameObject*>& roots) { return Describer().run(roots); }

// A failed load is cached as null, so the file is not tried again and the log line is not
// repeated. The returned pointer stays valid while the cache entry exists, because the document is
// held through a unique_ptr and does not move when other prefabs are added.
const json* prefab(std::string_view name) {
    auto& cache = Engine::currentSystem<DataSystem>().prefabs();
    if (const auto it = cache.find(name); it != cache.end()) return it->second.get();
    std::unique_ptr<json> doc;
    if (const auto path = io::assetPath("SceneFile", "prefabs", name, ".json"))
        if (auto parsed = io::readJsonFile("SceneFile", *path))
            doc = std::make_unique<json>(std::move(*parsed));
    return cache.emplace(std::string(name), std::move(doc)).first->second.get();
}

} // namespace engine::data
