#pragma once
// The JSON forms of the field kinds (engine/core/FieldTypes.h): the scene-file form (format in
// engine/data/SceneFile.h) and plain-record JSON (engine/data/PlainJson.h). `field` arguments point
// at a value of the given type.

#include "engine/core/FieldTypes.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::data {

// What was wrong with a scene-file value: where below the field (".speed", "[2]") and what.
struct FieldError {
    std::string path;
    std::string message;
};

// Resolves the ids of a scene file while its field values are read.
class SceneReadContext {
public:
    virtual ~SceneReadContext() = default;
    // The object, transform or component the file gave this id; null when no such id exists.
    virtual Object* find(std::uint64_t fileId) const = 0;
};

// Turns reference targets into scene-file values while live objects are described.
class SceneWriteContext {
public:
    virtual ~SceneWriteContext() = default;
    // The value for a reference to this target (a file id or an external reference); null for none.
    virtual nlohmann::json reference(ObjectId target) const = 0;
};

// Reads a scene-file value into the field; false with `error` set when the value does not fit. A
// null field only checks the value.
bool readSceneValue(const FieldType& type, void* field, const nlohmann::json& value,
                    const SceneReadContext& context, FieldError& error);
// The scene-file value of the field; references go through the context.
nlohmann::json writeSceneValue(const FieldType& type, const void* field, const SceneWriteContext& context);
// Appends the field as plain-record JSON (no whitespace).
void writePlainValue(const FieldType& type, const void* field, std::string& out);
// Reads a plain-record value; false when it does not fit. A null field only checks the value.
bool readPlainValue(const FieldType& type, void* field, const nlohmann::json& value);

// The JSON type of a value in the words of error texts: null, bool, int, float, string, array, object.
const char* jsonKind(const nlohmann::json& value);
// Appends the text as a JSON string: quote and backslash escaped, control characters as \u00xx.
void appendJsonString(std::string& out, std::string_view text);

} // namespace engine::data
