/*
 * Converts field values between memory and JSON in two forms: the scene form, which reports errors
 * with a path and resolves references, and the plain form, which appends text directly and answers
 * a read with just true or false. The read and write functions at the end switch on the field
 * kind. Integers, references, lists and records are handled here through their field type, with
 * lists and records recursing into their contents, while other kinds go to a shared FieldOps
 * object chosen by opsOf. Reads accept a null field address and then check the value without
 * storing it.
 */
#include "engine/data/FieldCodecs.h"

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/io/NumberText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace engine::data {
namespace {

using nlohmann::json;

// The JSON forms of a kind that needs nothing but the field's address. Integers, references, lists
// and records also need their field type and are handled by the functions below the namespace.
struct FieldOps {
    virtual ~FieldOps() = default;
    // The field address must point at the C++ type belonging to the kind, because implementations
    // cast it without a check. Null is allowed for the two reads and means "check only"; the two
    // writes dereference the address, so they need a real one.
    virtual bool readScene(void* field, const json& value, const SceneReadContext& context,
                           FieldError& error) const = 0;
    virtual json writeScene(const void* field, const SceneWriteContext& context) const = 0;
    virtual void writePlain(const void* field, std::string& out) const = 0;
    virtual bool readPlain(void* field, const json& value) const = 0;
};

// Returning false lets a caller report and leave in one statement. The path is not touched, so a
// place set before the call survives.
bool fail(FieldError& error, std::string message) {
    error.message = std::move(message);
    return false;
}

bool typeError(FieldError& error, const char* expected, const json& value) {
    return fail(error, std::string("expected ") + expected + ", got " + jsonKind(value));
}

// Prefixes the place inside a value to an error found below it.
bool nested(FieldError& error, std::string_view place) {
    // Paths grow from the inside out as the failed calls return. A bad time in a curve's third key
    // starts as ".time", becomes ".keys[2].time" in the curve, and gets the field's name in front
    // in the enclosing record.
    error.path.insert(0, place);
    return false;
}

void appendFloat(std::string& out, float v) {
    // JSON has no NaN or infinity; null reads back as "keep the default".
    out += std::isfinite(v) ? io::formatFloatShortest(v) : "null";
}

void appendDouble(std::string& out, double v) {
    out += std::isfinite(v) ? io::formatDoubleShortest(v) : "null";
}

void appendKey(std::string& out, std::string_view name) {
    appendJsonString(out, name);
    out += ':';
}

// A JSON number as a float; nullopt for other values and for finite numbers beyond float range.
std::optional<float> toFloat(const json& value) {
    // Unsigned has to be tested first: is_number_integer is also true for unsigned values, and one
    // above the signed 64-bit maximum would turn negative in the second branch. Large integers are
    // rounded, not refused: 16777217 becomes 16777216.
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    const float f = static_cast<float>(d);
    // 1e39 is finite as a double but infinite as a float, so it is refused. A value too small for
    // a float, such as 1e-50, becomes 0 and passes.
    if (std::isinf(f) && std::isfinite(d)) return std::nullopt;
    return f;
}

// No range check is needed here, as 64-bit integers lie well inside double range; above 2^53 they
// may lose their lowest digits.
std::optional<double> toDouble(const json& value) {
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float()) return value.get<double>();
    return std::nullopt;
}

// Reads a float or double member: numbers, with null keeping the current value.
template <class F>
bool readReal(F* field, const json& value) {
    if (value.is_null()) return true;
    // The branch is picked at compile time, so v is an optional of F itself and a double is never
    // narrowed through float on its way to the field.
    const auto v = [&] {
        if constexpr (std::is_same_v<F, float>)
            return toFloat(value);
        else
            return toDouble(value);
    }();
    if (!v) return false;
    if (field) *field = *v;
    return true;
}

template <class F>
class RealOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        if (readReal(static_cast<F*>(field), value)) return true;
        if (value.is_number()) return fail(error, "number out of float range");
        return typeError(error, "float", value);
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        // The json value holds a double, so 0.1f is kept as 0.10000000149011612. The plain writer
        // formats the float itself and does not pick up these digits.
        return *static_cast<const F*>(field);
    }
    void writePlain(const void* field, std::string& out) const override {
        if constexpr (std::is_same_v<F, float>)
            appendFloat(out, *static_cast<const float*>(field));
        else
            appendDouble(out, *static_cast<const double*>(field));
    }
    bool readPlain(void* field, const json& value) const override {
        return readReal(static_cast<F*>(field), value);
    }
};

class BoolOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        // The plain reader does the check and the store; this one adds the message. Null, 0 and 1
        // are not booleans here and fail, although null is accepted for numbers.
        if (!readPlain(field, value)) return typeError(error, "bool", value);
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        return *static_cast<const bool*>(field);
    }
    void writePlain(const void* field, std::string& out) const override {
        out += *static_cast<const bool*>(field) ? "true" : "false";
    }
    bool readPlain(void* field, const json& value) const override {
        if (!value.is_boolean()) return false;
        if (field) *static_cast<bool*>(field) = value.get<bool>();
        return true;
    }
};

class StringOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        if (!readPlain(field, value)) return typeError(error, "string", value);
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        return *static_cast<const std::string*>(field);
    }
    void writePlain(const void* field, std::string& out) const override {
        appendJsonString(out, *static_cast<const std::string*>(field));
    }
    bool readPlain(void* field, const json& value) const override {
        // Null is refused here, unlike for asset names, and the field keeps its text.
        if (!value.is_string()) return false;
        if (field) *static_cast<std::string*>(field) = value.get<std::string>();
        return true;
    }
};

// Asset names are strings; null names no asset.
class AssetNameOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        if (!readPlain(field, value)) return typeError(error, "an asset name", value);
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        return static_cast<const AssetName*>(field)->name;
    }
    void writePlain(const void* field, std::string& out) const override {
        appendJsonString(out, static_cast<const AssetName*>(field)->name);
    }
    bool readPlain(void* field, const json& value) const override {
        if (!value.is_string() && !value.is_null()) return false;
        // Null clears the name. This differs from numbers, where null leaves the current value in
        // place.
        if (field) static_cast<AssetName*>(field)->name = value.is_null() ? "" : value.get<std::string>();
        return true;
    }
};

// Value types written as an object of float members ({"x":..,"y":..}).
template <class V, std::size_t N>
class FloatsOps final : public FieldOps {
public:
    using Member = std::pair<const char*, float V::*>;
    // The array's order is the order of members in plain text. The key pointers are stored without
    // copying the characters, so they must outlive this object; the instances below use string
    // literals.
    explicit FloatsOps(std::array<Member, N> members) : members_(members) {}

    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        if (!value.is_object()) return typeError(error, "an object", value);
        V* v = static_cast<V*>(field);
        // The loop follows the keys of the document, so a misspelt member is found and reported.
        // Members that are absent keep their values: {"x":1} read into (5,6) gives (1,6).
        for (const auto& [key, member] : value.items()) {
            const Member* m = find(key);
            if (!m) {
                error.path = "." + key;
                return fail(error, "unknown member");
            }
            // With no target the member pointer must not be applied, so null is passed on and
            // readReal just checks the number. When a later member fails, the ones before it have
            // already been stored.
            if (!readReal(v ? &(v->*m->second) : nullptr, member)) {
                error.path = "." + key;
                return member.is_number() ? fail(error, "number out of float range")
                                          : typeError(error, "float", member);
            }
        }
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        const V& v = *static_cast<const V*>(field);
        json out = json::object();
        // A json object sorts its keys, so a quaternion comes out as w, x, y, z here, while
        // writePlain keeps the order of members_.
        for (const Member& m : members_) out[m.first] = v.*m.second;
        return out;
    }
    void writePlain(const void* field, std::string& out) const override {
        const V& v = *static_cast<const V*>(field);
        out += '{';
        for (std::size_t i = 0; i < N; ++i) {
            if (i) out += ',';
            appendKey(out, members_[i].first);
            appendFloat(out, v.*members_[i].second);
        }
        out += '}';
    }
    bool readPlain(void* field, const json& value) const override {
        if (!value.is_object()) return false;
        V* v = static_cast<V*>(field);
        // This loop follows the type's own members, so extra keys in the document are ignored
        // where the scene reader would fail. An absent member still keeps its value.
        for (const Member& m : members_) {
            const auto it = value.find(m.first);
            if (it != value.end() && !readReal(v ? &(v->*m.second) : nullptr, *it)) return false;
        }
        return true;
    }

private:
    const Member* find(std::string_view key) const {
        for (const Member& m : members_)
            if (key == m.first) return &m;
        return nullptr;
    }

    std::array<Member, N> members_;
};

const FloatsOps<Keyframe, 4>& keyframeOps() {
    // The braces are, from the outside in, the std::array, the array inside it and the single
    // pairs. CurveOps uses this object for its keys; no field kind leads to it through opsOf.
    static const FloatsOps<Keyframe, 4> ops({{{"time", &Keyframe::time},
                                              {"value", &Keyframe::value},
                                              {"inTangent", &Keyframe::inTangent},
                                              {"outTangent", &Keyframe::outTangent}}});
    return ops;
}

// Curves are {"keys":[{"time","value","inTangent","outTangent"}, ...]}; without "keys" the curve is kept.
class CurveOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext& context,
                   FieldError& error) const override {
        if (!value.is_object()) return typeError(error, "a curve object", value);
        // Unknown members are looked for before "keys" is read, so one stray key fails the curve
        // even if its frames are valid.
        for (const auto& [key, member] : value.items()) {
            if (key != "keys") {
                error.path = "." + key;
                return fail(error, "unknown member");
            }
        }
        const auto keys = value.find("keys");
        if (keys == value.end()) return true;
        if (!keys->is_array()) {
            error.path = ".keys";
            return typeError(error, "an array", *keys);
        }
        // Frames are read into a separate vector and the curve is replaced after the last one
        // succeeds, so a failed read leaves the old curve whole. Members missing from a frame keep
        // what a new Keyframe holds. An empty array gives a curve without keys.
        std::vector<Keyframe> frames(keys->size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!keyframeOps().readScene(&frames[i], (*keys)[i], context, error))
                return nested(error, ".keys[" + std::to_string(i) + "]");
        if (field) *static_cast<AnimationCurve*>(field) = AnimationCurve(std::move(frames));
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext& context) const override {
        json keys = json::array();
        for (const Keyframe& k : static_cast<const AnimationCurve*>(field)->keys())
            keys.push_back(keyframeOps().writeScene(&k, context));
        // The inner pair starts with a string, so the json library builds an object with one
        // member "keys" and not a nested array.
        return json{{"keys", std::move(keys)}};
    }
    void writePlain(const void* field, std::string& out) const override {
        out += "{\"keys\":[";
        bool first = true;
        for (const Keyframe& k : static_cast<const AnimationCurve*>(field)->keys()) {
            if (!first) out += ',';
            first = false;
            keyframeOps().writePlain(&k, out);
        }
        out += "]}";
    }
    bool readPlain(void* field, const json& value) const override {
        if (!value.is_object()) return false;
        // Members other than "keys" are ignored in this form. As in the scene reader, the curve is
        // assigned after the last frame has been read.
        const auto keys = value.find("keys");
        if (keys == value.end()) return true;
        if (!keys->is_array()) return false;
        std::vector<Keyframe> frames(keys->size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!keyframeOps().readPlain(&frames[i], (*keys)[i])) return false;
        if (field) *static_cast<AnimationCurve*>(field) = AnimationCurve(std::move(frames));
        return true;
    }
};

// A mask as a number; negative 32-bit values are accepted for masks written as signed integers.
std::optional<std::uint32_t> maskFromNumber(const json& value) {
    // The unsigned case comes first because is_number_integer covers it too. 4294967295 passes as
    // a full mask and 4294967296 is refused.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return static_cast<std::uint32_t>(u);
    }
    if (value.is_number_integer()) {
        const auto s = value.get<std::int64_t>();
        // The range joins the signed and unsigned 32-bit ranges: -1 becomes 0xffffffff and
        // -2147483648 becomes 0x80000000, while -2147483649 is refused. The upper limit is the
        // unsigned one because a json value built in code can hold a positive number as signed.
        if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return static_cast<std::uint32_t>(s);
    }
    return std::nullopt;
}

// Masks are numbers in both formats; scene files may also list layer names.
class LayerMaskOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        auto* mask = static_cast<LayerMask*>(field);
        // True for signed and unsigned numbers alike. A float such as 3.0 is not an integer here
        // and ends in the type error below.
        if (value.is_number_integer()) {
            const auto bits = maskFromNumber(value);
            if (!bits) return fail(error, "layer mask out of 32-bit range");
            if (mask) mask->value = *bits;
            return true;
        }
        if (!value.is_array()) return typeError(error, "a layer mask (int or list of layer names)", value);
        // Bits are collected locally and stored after the last name, so an unknown layer leaves
        // the field's mask unchanged. An empty list gives mask 0.
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const json& name = value[i];
            if (!name.is_string()) {
                error.path = "[" + std::to_string(i) + "]";
                return typeError(error, "a layer name", name);
            }
            const int layer = LayerMask::nameToLayer(name.get<std::string>());
            if (layer < 0) {
                error.path = "[" + std::to_string(i) + "]";
                return fail(error, "unknown layer '" + name.get<std::string>() + "'");
            }
            // Layers 3 and 5 give 8 | 32 = 40. Naming a layer twice changes nothing, and the order
            // of names does not matter. The shift needs a layer number from 0 to 31.
            bits |= 1u << layer;
        }
        if (mask) mask->value = bits;
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        // The mask goes out as a number even if it was read from a list of names, so a rewritten
        // scene no longer contains the names.
        return static_cast<const LayerMask*>(field)->value;
    }
    void writePlain(const void* field, std::string& out) const override {
        out += std::to_string(static_cast<const LayerMask*>(field)->value);
    }
    bool readPlain(void* field, const json& value) const override {
        const auto bits = maskFromNumber(value);
        if (!bits) return false;
        if (field) static_cast<LayerMask*>(field)->value = *bits;
        return true;
    }
};

// std::vector<bool> has no addressable elements, so it gets its own handler.
class BoolListOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext& context,
                   FieldError& error) const override {
        if (!value.is_array()) return typeError(error, "an array", value);
        auto* list = static_cast<std::vector<bool>*>(field);
        // The list gets its final length before the elements are read. If one of them fails, the
        // list keeps the new length, with the values read so far followed by false.
        if (list) list->assign(value.size(), false);
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Each element goes through a local bool, because the packed list cannot give BoolOps
            // the address of one. The local also serves when there is no list to fill.
            bool b = false;
            if (!BoolOps().readScene(&b, value[i], context, error))
                return nested(error, "[" + std::to_string(i) + "]");
            if (list) (*list)[i] = b;
        }
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        json out = json::array();
        for (const bool b : *static_cast<const std::vector<bool>*>(field)) out.push_back(b);
        return out;
    }
    void writePlain(const void* field, std::string& out) const override {
        out += '[';
        bool first = true;
        for (const bool b : *static_cast<const std::vector<bool>*>(field)) {
            if (!first) out += ',';
            first = false;
            out += b ? "true" : "false";
        }
        out += ']';
    }
    bool readPlain(void* field, const json& value) const override {
        if (!value.is_array()) return false;
        // The whole array is checked before the list is cleared, so a failed plain read leaves the
        // old list intact, unlike the scene read above.
        for (const json& b : value)
            if (!b.is_boolean()) return false;
        if (field) {
            auto& list = *static_cast<std::vector<bool>*>(field);
            list.clear();
            for (const json& b : value) list.push_back(b.get<bool>());
        }
        return true;
    }
};

// Supplies the middle part of reference errors, as in "id 7 is component Light of object 'Lamp',
// not a Camera". The casts look at the object's real type, so a plain Object pointer is enough.
std::string describeTarget(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return "object '" + g->name() + "'";
    if (auto* c = dynamic_cast<Component*>(o))
        return "component " + c->typeInfo().name + " of object '" + c->gameObject().name() + "'";
    return "an object";
}

// This and the accessors below keep their object as a function-local static. It is built at first
// use, so the result does not depend on the order in which files initialize their statics, and one
// constant object serves all fields of its kind.
const FieldOps& boolFieldOps() {
    static const BoolOps ops;
    return ops;
}
const FieldOps& floatFieldOps() {
    static const RealOps<float> ops;
    return ops;
}
const FieldOps& doubleFieldOps() {
    static const RealOps<double> ops;
    return ops;
}
const FieldOps& stringFieldOps() {
    static const StringOps ops;
    return ops;
}
const FieldOps& vector2FieldOps() {
    static const FloatsOps<Vector2, 2> ops({{{"x", &Vector2::x}, {"y", &Vector2::y}}});
    return ops;
}
const FieldOps& vector3FieldOps() {
    static const FloatsOps<Vector3, 3> ops({{{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}}});
    return ops;
}
const FieldOps& quaternionFieldOps() {
    static const FloatsOps<Quaternion, 4> ops(
        {{{"x", &Quaternion::x}, {"y", &Quaternion::y}, {"z", &Quaternion::z}, {"w", &Quaternion::w}}});
    return ops;
}
const FieldOps& colorFieldOps() {
    static const FloatsOps<Color, 4> ops(
        {{{"r", &Color::r}, {"g", &Color::g}, {"b", &Color::b}, {"a", &Color::a}}});
    return ops;
}
const FieldOps& layerMaskFieldOps() {
    static const LayerMaskOps ops;
    return ops;
}
const FieldOps& curveFieldOps() {
    static const CurveOps ops;
    return ops;
}
const FieldOps& assetNameFieldOps() {
    static const AssetNameOps ops;
    return ops;
}
const FieldOps& boolListFieldOps() {
    static const BoolListOps ops;
    return ops;
}

const FieldOps& opsOf(FieldKind kind) {
    // The switch has no default label, so a compiler that warns about unhandled enumerators will
    // point here when a FieldKind is added. The four kinds that just break must be dealt with by
    // the caller before it gets here.
    switch (kind) {
    case FieldKind::Bool: return boolFieldOps();
    case FieldKind::Float: return floatFieldOps();
    case FieldKind::Double: return doubleFieldOps();
    case FieldKind::String: return stringFieldOps();
    case FieldKind::Vector2: return vector2FieldOps();
    case FieldKind::Vector3: return vector3FieldOps();
    case FieldKind::Quaternion: return quaternionFieldOps();
    case FieldKind::Color: return colorFieldOps();
    case FieldKind::LayerMask: return layerMaskFieldOps();
    case FieldKind::Curve: return curveFieldOps();
    case FieldKind::AssetName: return assetNameFieldOps();
    case FieldKind::BoolList: return boolListFieldOps();
    case FieldKind::Integer:
    case FieldKind::Ref:
    case FieldKind::List:
    case FieldKind::Record: break;
    }
    ENGINE_ASSERT(false && "this field kind needs its field type");
    return boolFieldOps();
}

// Integers

bool readInteger(const FieldType::Integer& t, void* field, const json& value, std::string* error) {
    // Floats are refused even when whole, so 3.0 is not an int. The error pointer may be null,
    // which is how the plain reader asks for no message.
    if (!value.is_number_integer()) {
        if (error) *error = std::string("expected int, got ") + jsonKind(value);
        return false;
    }
    std::uint64_t bits;
    bool inRange;
    if (value.is_number_unsigned()) {
        bits = value.get<std::uint64_t>();
        inRange = bits <= t.max;
    } else {
        const auto s = value.get<std::int64_t>();
        bits = static_cast<std::uint64_t>(s);
        // The sign is tested before the bits, because -1 seen as unsigned is the largest 64-bit
        // number. For a range of -128 to 127, -129 fails against min and 200 against max; for an
        // unsigned type any negative value fails.
        inRange = s < 0 ? t.isSigned && s >= t.min : bits <= t.max;
    }
    if (!inRange) {
        if (error)
            *error = "value " + value.dump() + " out of range " +
                     (t.isSigned ? std::to_string(t.min) : std::string("0")) + ".." + std::to_string(t.max);
        return false;
    }
    // The value travels as a 64-bit pattern, so -5 arrives as its two's complement. The range
    // check above has to come first, since a narrower field could not show that bits were lost.
    if (field) t.store(field, bits);
    return true;
}

// References

bool readRef(const FieldType::Reference& t, void* field, const json& value, const SceneReadContext& context,
             FieldError& error) {
    // Null and 0 both mean "no reference", so an id of 0 is never looked up in the context and
    // cannot name an object in a scene.
    if (value.is_null() || (value.is_number_integer() && value.get<std::int64_t>() == 0)) {
        if (field) t.store(field, {});
        return true;
    }
    if (value.is_object()) {
        // A reference outside the described objects (a clone keeps pointing at the original).
        const auto index = value.find("external");
        const auto generation = value.find("generation");
        // Exactly two members with both names found leaves no room for extra keys. The limits
        // matter because of the casts below: an index of 4294967297 would be cut to 1 and name a
        // different object.
        if (value.size() != 2 || index == value.end() || generation == value.end() ||
            !index->is_number_unsigned() || !generation->is_number_unsigned() ||
            index->get<std::uint64_t>() > 0xffffffffu || generation->get<std::uint64_t>() > 0xffffffffu)
            return fail(error, "expected an id or {\"external\":index,\"generation\":g}");
        const ObjectId id{static_cast<std::uint32_t>(index->get<std::uint64_t>()),
                          static_cast<std::uint32_t>(generation->get<std::uint64_t>())};
        // An id that resolves to nothing is still stored as given. An object that does resolve
        // must have the right type, or the read fails.
        Object* target = Object::resolve(id);
        if (target && !t.fits(target))
            return fail(error,
                        "external reference to " + describeTarget(target) + ", not a " + t.targetName());
        if (field) t.store(field, id);
        return true;
    }
    // The parser stores non-negative integers as unsigned, so this turns away negative ids along
    // with text, floats and the remaining kinds.
    if (!value.is_number_unsigned()) return typeError(error, "an object id", value);
    const std::uint64_t fileId = value.get<std::uint64_t>();
    Object* target = context.find(fileId);
    if (!target) return fail(error, "reference to missing id " + std::to_string(fileId));
    // A target that fits is taken directly, so an object reference keeps the object itself. The
    // search through components happens only for an object id whose object does not fit; the id of
    // a wrong component is an error.
    if (!t.fits(target)) {
        auto* object = dynamic_cast<GameObject*>(target);
        if (!object)
            return fail(error, "id " + std::to_string(fileId) + " is " + describeTarget(target) + ", not a " +
                                   t.targetName());
        // An object id stands for the object's first component that fits (its transform for Ref<Transform>).
        Object* component = nullptr;
        // When several components fit, their order in the object decides. Those whose alive() is
        // false are passed over.
        for (const auto& c : object->components())
            if (c->alive() && t.fits(c.get())) {
                component = c.get();
                break;
            }
        if (!component)
            return fail(error, "id " + std::to_string(fileId) + " is " + describeTarget(target) +
                                   ", which has no " + t.targetName());
        target = component;
    }
    // What is stored is the runtime id of the target, not the number from the file, which has a
    // meaning only within this context.
    if (field) t.store(field, target->objectId());
    return true;
}

} // namespace

// The library keeps signed and unsigned integers apart, but a reader of the message sees "int" for
// both. The results are string literals, so they stay valid after the json value is gone.
const char* jsonKind(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "int";
    case json::value_t::number_float: return "float";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    default: return "binary";
    }
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Plain char may be signed, in which case bytes from 0x80 up would be negative and count
        // as control characters. As unsigned they reach the last branch, so UTF-8 text is copied
        // unchanged.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

bool readSceneValue(const FieldType& type, void* field, const json& value, const SceneReadContext& context,
                    FieldError& error) {
    // Nested calls add to the error's path and do not reset it, so the caller should pass a fresh
    // FieldError. After a failure, parts of a list or record that were read earlier stay stored;
    // calling first with a null field finds errors before anything is changed.
    switch (type.kind) {
    // Integers fill in the message alone. Their place is added by the list or record around them.
    case FieldKind::Integer: return readInteger(type.integer, field, value, &error.message);
    case FieldKind::Ref: return readRef(type.ref, field, value, context, error);
    case FieldKind::List: {
        const FieldType::List& list = type.list;
        if (!value.is_array()) return typeError(error, "an array", value);
        const FieldType& element = list.element();
        // The list takes the array's length before at() is used, so each index has an element to
        // write to. Without a list, null goes down instead and the elements are still checked.
        if (field) list.reset(field, value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!readSceneValue(element, field ? list.at(field, i) : nullptr, value[i], context, error))
                return nested(error, "[" + std::to_string(i) + "]");
        return true;
    }
    case FieldKind::Record: {
        if (!value.is_object()) return typeError(error, "an object", value);
        const TypeInfo& record = type.record();
        // As with value types, the document's keys lead: an unknown one is an error, and a field
        // that is not mentioned keeps the value it had.
        for (const auto& [key, member] : value.items()) {
            const FieldInfo* f = record.findField(key);
            if (!f) {
                error.path = "." + key;
                return fail(error, "unknown field");
            }
            if (!readSceneValue(*f->type, field ? f->access(field) : nullptr, member, context, error))
                return nested(error, "." + key);
        }
        return true;
    }
    default: return opsOf(type.kind).readScene(field, value, context, error);
    }
}

json writeSceneValue(const FieldType& type, const void* field, const SceneWriteContext& context) {
    // Field access serves reads and writes, so it takes a mutable pointer; nothing here writes.
    void* self = const_cast<void*>(field);
    switch (type.kind) {
    case FieldKind::Integer: {
        const std::uint64_t bits = type.integer.load(field);
        // load returns the raw 64 bits, so signed types need the cast back: without it -5 would be
        // written as 18446744073709551611.
        if (type.integer.isSigned) return static_cast<std::int64_t>(bits);
        return bits;
    }
    case FieldKind::Ref: {
        const ObjectId id = type.ref.load(field);
        // Null is what readRef takes as "no reference". The form of any other id is left to the
        // context.
        if (id.isNull()) return nullptr;
        return context.reference(id);
    }
    case FieldKind::List: {
        const FieldType& element = type.list.element();
        json out = json::array();
        for (std::size_t i = 0, n = type.list.size(field); i < n; ++i)
            out.push_back(writeSceneValue(element, type.list.at(self, i), context));
        return out;
    }
    case FieldKind::Record: {
        json out = json::object();
        // Every field that allFields() lists is written, whether or not its value was changed.
        // Unlike readSceneValue, which looks up one key at a time, this walks the type.
        for (const auto& [declaring, f] : type.record().allFields())
            out[f->name] = writeSceneValue(*f->type, f->access(self), context);
        return out;
    }
    default: return opsOf(type.kind).writeScene(field, context);
    }
}

void writePlainValue(const FieldType& type, const void* field, std::string& out) {
    void* self = const_cast<void*>(field);
    // Text is appended piece by piece without building a json value, so commas and braces are
    // placed by hand. Keys keep the order of allFields(), and there is no white space between
    // parts.
    switch (type.kind) {
    case FieldKind::Integer: {
        const std::uint64_t bits = type.integer.load(field);
        out += type.integer.isSigned ? std::to_string(static_cast<std::int64_t>(bits)) : std::to_string(bits);
        return;
    }
    // The placeholder keeps the surrounding text valid and lists at their length: three references
    // become [null,null,null], which reads back as a list of three.
    case FieldKind::Ref:
        // References are not saved.
        out += "null";
        return;
    case FieldKind::List: {
        const FieldType& element = type.list.element();
        out += '[';
        for (std::size_t i = 0, n = type.list.size(field); i < n; ++i) {
            if (i) out += ',';
            writePlainValue(element, type.list.at(self, i), out);
        }
        out += ']';
        return;
    }
    case FieldKind::Record: {
        out += '{';
        bool first = true;
        for (const auto& [declaring, f] : type.record().allFields()) {
            if (!first) out += ',';
            first = false;
            appendKey(out, f->name);
            writePlainValue(*f->type, f->access(self), out);
        }
        out += '}';
        return;
    }
    default: opsOf(type.kind).writePlain(field, out);
    }
}

bool readPlainValue(const FieldType& type, void* field, const json& value) {
    // False says that something did not match, not where. The value may then be partly stored; a
    // caller that needs all or nothing can call once with a null field to check and again with the
    // real one.
    switch (type.kind) {
    case FieldKind::Integer: return readInteger(type.integer, field, value, nullptr);
    case FieldKind::Ref:
        // References are left alone.
        return true;
    case FieldKind::List: {
        if (!value.is_array()) return false;
        const FieldType& element = type.list.element();
        // Reference elements are not written by the loop, so they hold whatever reset leaves in
        // them.
        if (field) type.list.reset(field, value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!readPlainValue(element, field ? type.list.at(field, i) : nullptr, value[i])) return false;
        return true;
    }
    case FieldKind::Record: {
        if (!value.is_object()) return false;
        // The type's fields lead here and not the document's keys, so text containing fields the
        // type does not have still loads, and fields absent from the text keep their values. A
        // field that is present with the wrong kind of value fails the record.
        for (const auto& [declaring, f] : type.record().allFields()) {
            const auto it = value.find(f->name);
            if (it != value.end() && !readPlainValue(*f->type, field ? f->access(field) : nullptr, *it))
                return false;
        }
        return true;
    }
    default: return opsOf(type.kind).readPlain(field, value);
    }
}

} // namespace engine::data
