#pragma once
// Scene and prefab files: objects with their transforms, components and field values. Objects are
// built detached, so a file that fails leaves nothing behind, and live objects can be described in
// the same form (which is how a live object is cloned: describe, then build).
//
// The format (data/scenes/<name>.json; data/prefabs/<name>.json holds exactly one root object):
//
//   {"objects": [OBJECT, ...]}                  other top-level keys are ignored
//
//   OBJECT (every key optional; any other key is an error):
//     "id":         positive integer, unique among all ids (objects, transforms, components) of the file
//     "name":       string, default "GameObject"
//     "tag":        string, default "Untagged"
//     "layer":      integer 0..31 or a layer name, default 0
//     "active":     bool, default true
//     "transform":  {"id": positive integer,
//                    "position": {"x","y","z"}             missing members 0
//                    "rotation": degrees about z, or a quaternion {"x","y","z","w"}
//                    "scale":    {"x","y","z"}}            missing members 1
//     "components": [COMPONENT, ...]            in order; the transform is not listed here
//     "children":   [OBJECT, ...]               in order
//
//   COMPONENT (any other key is an error):
//     "type":       registered name of a component type that is not abstract (required)
//     "id":         positive integer
//     "enabled":    bool, default true
//     "fields":     {"<field>": VALUE, ...}     fields of the whole type chain; an unknown name is an
//                                               error; a missing field keeps the type's default
//
//   VALUE, by the kind of the field:
//     bool: true/false.  Integers and enumerations: integers within the type's range.
//     float, double: numbers (null keeps the default).  string: string.  Asset name: string (null: none).
//     Vector2 {"x","y"}, Vector3 {"x","y","z"}, Quaternion {"x","y","z","w"}, Color {"r","g","b","a"}:
//       missing members keep the default, unknown members are errors.
//     LayerMask: integer (its bits; negative 32-bit values allowed) or a list of layer names.
//     AnimationCurve: {"keys": [{"time","value","inTangent","outTangent"}, ...]}.
//     Nested record: an object of its fields, as for components.  List: an array of element values.
//     Ref<T>: 0 or null for none, or the id of an object, transform or component of the same file.
//       For Ref<GameObject> it must be an object id. For any other T an object id stands for that
//       object's first component that is a T (its transform for Ref<Transform>); a transform or
//       component id must itself be a T. {"external": index, "generation": g} is a live object
//       outside the file by its ObjectId (describe writes it for references leaving the described set).
//
// Errors name the file, the object, the component and the field, e.g.
//   scenes/Menu.json: object 'Engine' (id 1), component GameController, field 'currentlevel': expected int,
//   got string

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

namespace data {

class SceneWriteContext;

struct LoadResult {
    bool ok = false;
    std::string error;
    // The built root objects, detached and in file order; empty when the build failed.
    std::vector<GameObject*> roots;
};

// Builds the objects of a parsed file, detached (no lifecycle runs, no scene). All objects exist
// before fields are set, so references may point anywhere in the file. On any error everything
// built is destroyed and `error` holds one line naming fileLabel, the object and the field.
LoadResult buildObjects(const nlohmann::json& doc, std::string_view fileLabel);
// Reads, parses and builds a file; its path is the label of errors.
LoadResult loadFile(const std::string& path);
// Reads and parses a JSON file; false with `error` naming the path (and the parser's position).
bool parseFile(const std::string& path, nlohmann::json& out, std::string& error);

// The live objects with their subtrees, in the file format. Ids follow depth-first order (object,
// transform, components, then children); references to objects outside the set are external.
nlohmann::json describe(const std::vector<GameObject*>& roots);
// The scene-file values of a component's data fields by name (base types' fields first); references
// go through the context.
nlohmann::json describeFields(Component& component, const SceneWriteContext& context);

// The parsed data/prefabs/<name>.json, read once and kept by the running engine; null (and one log
// line) when it is missing or malformed or the name would leave the prefabs folder.
const nlohmann::json* prefab(std::string_view name);

} // namespace data
} // namespace engine
