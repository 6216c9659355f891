#include "engine/data/PlainJson.h"

#include "engine/core/Component.h"
#include "engine/data/FieldCodecs.h"

#include <nlohmann/json.hpp>

namespace engine::data::detail {
namespace {

using Fields = std::vector<std::pair<const TypeInfo*, const FieldInfo*>>;

// The object a field is reached from: the record itself, or the component seen as the declaring type
// (which moves the pointer when the component also implements interfaces).
template <class SelfOf>
std::string write(const Fields& fields, SelfOf selfOf) {
    std::string out = "{";
    bool first = true;
    for (const auto& [declaring, field] : fields) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, field->name);
        out += ':';
        writePlainValue(*field->type, field->access(selfOf(declaring)), out);
    }
    out += '}';
    return out;
}

// Checks every value first and writes only when all fit, so a bad text leaves the target as it was.
template <class SelfOf>
bool read(std::string_view text, const Fields& fields, SelfOf selfOf) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (const bool apply : {false, true}) {
        for (const auto& [declaring, field] : fields) {
            const auto it = doc.find(field->name);
            if (it == doc.end()) continue;
            if (!readPlainValue(*field->type, apply ? field->access(selfOf(declaring)) : nullptr, *it))
                return false;
        }
    }
    return true;
}

void* componentAs(const TypeInfo* declaring, Component& component) {
    return declaring->fromComponent ? declaring->fromComponent(&component) : &component;
}

} // namespace

std::string recordToJson(const TypeInfo& type, const void* record) {
    void* self = const_cast<void*>(record); // field access is shared by reads and writes
    return write(type.allFields(), [self](const TypeInfo*) { return self; });
}

bool recordFromJson(std::string_view text, const TypeInfo& type, void* record) {
    return read(text, type.allFields(), [record](const TypeInfo*) { return record; });
}

std::string componentToJson(const Component& component) {
    auto& c = const_cast<Component&>(component);
    return write(c.typeInfo().allFields(),
                 [&c](const TypeInfo* declaring) { return componentAs(declaring, c); });
}

bool componentFromJson(std::string_view text, Component& component) {
    return read(text, component.typeInfo().allFields(),
                [&component](const TypeInfo* declaring) { return componentAs(declaring, component); });
}

} // namespace engine::data::detail
