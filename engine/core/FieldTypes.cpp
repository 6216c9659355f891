/*
 * Converts field values between memory and JSON through handler objects, which take the field as
 * an untyped pointer. There are two forms: the scene form builds JSON values and reads strictly,
 * reporting a message and the path to the bad place, while the plain form appends text straight to
 * a string and its reader just answers true or false. Scene readers reject unknown object members,
 * whereas plain readers skip them. Lists, curves and records hand their parts to other handlers,
 * and an error's path grows from the inside out as those calls return. A null field pointer makes
 * a read check the JSON without storing anything.
 */
#include "engine/core/FieldTypes.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/io/NumberText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace engine {
namespace detail {

using nlohmann::json;

namespace {

// Returns false so that a reader can report and leave in one return statement. The path is left
// alone; callers that know the place set it themselves.
bool fail(FieldError& error, std::string message) {
    error.message = std::move(message);
    return false;
}

// Gives texts such as "expected bool, got int", with the second half taken from jsonKind.
bool typeError(FieldError& error, const char* expected, const json& value) {
    return fail(error, std::string("expected ") + expected + ", got " + jsonKind(value));
}

// Prefixes the place inside a value to an error found below it.
bool nested(FieldError& error, std::string_view place) {
    // Inserting at the front matters because the innermost reader reports first: ".x" becomes
    // "[2].x" in a list and then ".points[2].x" in a record with a field named points.
    error.path.insert(0, place);
    return false;
}

void appendFloat(std::string& out, float v) {
    // JSON has no NaN or infinity; null reads back as "keep the default".
    out += std::isfinite(v) ? io::formatFloatShortest(v) : "null";
}

// Follows the same null rule for non-finite values as appendFloat.
void appendDouble(std::string& out, double v) {
    out += std::isfinite(v) ? io::formatDoubleShortest(v) : "null";
}

// The name goes through the string escaper too, so a quote inside it cannot end the key early.
void appendKey(std::string& out, std::string_view name) {
    appendJsonString(out, name);
    out += ':';
}

// A JSON number as a float; nullopt for other values and for finite numbers beyond float range.
std::optional<float> toFloat(const json& value) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and reading one above the signed 64-bit maximum as signed would turn it negative. Integers
    // beyond 2^24 may round: 16777217 becomes 16777216.
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<float>(value.get<std::int64_t>());
    if (!value.is_number_float()) return std::nullopt;
    const double d = value.get<double>();
    const float f = static_cast<float>(d);
    // 1e39 is a finite double but becomes infinity as a float, so it is refused. A value that was
    // already infinite passes through.
    if (std::isinf(f) && std::isfinite(d)) return std::nullopt;
    return f;
}

// Needs no range check, since 64-bit integers fit a double's range, though those beyond 2^53 may
// be rounded.
std::optional<double> toDouble(const json& value) {
    if (value.is_number_unsigned()) return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer()) return static_cast<double>(value.get<std::int64_t>());
    if (value.is_number_float()) return value.get<double>();
    return std::nullopt;
}

// Reads a float or double member: numbers, with null keeping the current value.
template <class F>
bool readReal(F* field, const json& value) {
    // Null counts as success but stores nothing, which lets the null written for NaN or infinity
    // be read again without an error.
    if (value.is_null()) return true;
    const auto v = [&] {
        if constexpr (std::is_same_v<F, float>)
            return toFloat(value);
        else
            return toDouble(value);
    }();
    // The value is converted before the field is touched, so a refused number leaves the old one
    // in place.
    if (!v) return false;
    if (field) *field = *v;
    return true;
}

// Handles a single float or double. Both readers share readReal, and the scene reader then works
// out why it failed in order to word the error.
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
        // A non-finite value stays a JSON number here; the library turns it into null when the
        // value is dumped to text.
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

// Accepts true and false alone: 0, 1 and null are type errors, unlike the real-number handler,
// where null keeps the current value.
class BoolOps final : public FieldOps {
public:
    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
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
    // readPlain does both the check and the store; this adds the error text, so the two forms
    // accept the same values.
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
        // Null is accepted on reading, but both writers emit a string, so a null that was read
        // does not come back out as null.
        if (!value.is_string() && !value.is_null()) return false;
        if (field) static_cast<AssetName*>(field)->name = value.is_null() ? "" : value.get<std::string>();
        return true;
    }
};

// Value types written as an object of float members ({"x":..,"y":..}).
template <class V, std::size_t N>
class FloatsOps final : public FieldOps {
public:
    using Member = std::pair<const char*, float V::*>;
    // The names are kept as bare pointers and must outlive the handler; string literals do. Their
    // order here is the order in which writePlain emits the members.
    explicit FloatsOps(std::array<Member, N> members) : members_(members) {}

    bool readScene(void* field, const json& value, const SceneReadContext&,
                   FieldError& error) const override {
        if (!value.is_object()) return typeError(error, "an object", value);
        V* v = static_cast<V*>(field);
        // Walks the members of the input rather than the known ones, so that a misspelt name is
        // caught. Members missing from the input keep their current values, and an error may leave
        // earlier members already stored.
        for (const auto& [key, member] : value.items()) {
            const Member* m = find(key);
            if (!m) {
                // Assigned rather than prefixed because this is the innermost level: an unknown
                // "w" in a Vector3 gives the path ".w", and outer readers put their own part
                // before it.
                error.path = "." + key;
                return fail(error, "unknown member");
            }
            // The member's address is formed only when there is an object; otherwise null is
            // passed on and readReal just checks the value.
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
        // nlohmann::json keeps object keys sorted, so a Color comes out as a, b, g, r here but as
        // r, g, b, a from writePlain.
        json out = json::object();
        for (const Member& m : members_)
            out[m.first] = v.*m.second;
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
        // Walks the known members instead of the input, so extra members are ignored and missing
        // ones keep their value. A present member of the wrong kind still fails the whole read.
        for (const Member& m : members_) {
            const auto it = value.find(m.first);
            if (it != value.end() && !readReal(v ? &(v->*m.second) : nullptr, *it)) return false;
        }
        return true;
    }

private:
    // A linear search is enough for the two to four members these types have. Null means the name
    // is unknown.
    const Member* find(std::string_view key) const {
        for (const Member& m : members_)
            if (key == m.first) return &m;
        return nullptr;
    }

    std::array<Member, N> members_;
};

// Returns the concrete handler shared by both forms of the curve. The static is built on first
// call, which the language makes thread-safe.
const FloatsOps<Keyframe, 4>& keyframeOps() {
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
        // Checked before "keys" is looked up, so an unknown member is an error even when the keys
        // themselves are fine.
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
        // The keys are read into a separate vector, so a bad one leaves the existing curve
        // untouched. Members that are missing or null keep the values a fresh Keyframe starts
        // with. An empty array is valid and replaces the curve with one built from no keys.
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
        // The double braces matter: the library reads a list of pairs that start with a string as
        // an object, here one with the single member "keys".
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
        const auto keys = value.find("keys");
        if (keys == value.end()) return true;
        if (!keys->is_array()) return false;
        std::vector<Keyframe> frames(keys->size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!keyframeOps().readPlain(&frames[i], (*keys)[i])) return false;
        // Reached only after the keys have passed, so a failed plain read also leaves the curve as
        // it was.
        if (field) *static_cast<AnimationCurve*>(field) = AnimationCurve(std::move(frames));
        return true;
    }
};

// A mask as a number; negative 32-bit values are accepted for masks written as signed integers.
std::optional<std::uint32_t> maskFromNumber(const json& value) {
    // Numbers parsed from text are unsigned unless negative, so this is the usual branch. Again it
    // must come before the integer test, which unsigned values also pass.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return static_cast<std::uint32_t>(u);
    }
    if (value.is_number_integer()) {
        const auto s = value.get<std::int64_t>();
        // The upper bound is still needed because a JSON value built in code from a signed integer
        // keeps its signed type even when positive.
        if (s < std::numeric_limits<std::int32_t>::min() || s > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        // The cast keeps the low 32 bits, so -1 becomes 0xffffffff, the same mask as 4294967295.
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
        // True for signed and unsigned integers but not for floats, so 3.0 goes on to the type
        // error below.
        if (value.is_number_integer()) {
            const auto bits = maskFromNumber(value);
            if (!bits) return fail(error, "layer mask out of 32-bit range");
            if (mask) mask->value = *bits;
            return true;
        }
        if (!value.is_array()) return typeError(error, "a layer mask (int or list of layer names)", value);
        // Bits are gathered in a local and stored at the end, so an unknown name leaves the mask
        // unchanged. An empty list gives 0.
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const json& name = value[i];
            if (!name.is_string()) {
                error.path = "[" + std::to_string(i) + "]";
                return typeError(error, "a layer name", name);
            }
            const int layer = LayerMask::nameToLayer(name.get<std::string>());
            // A negative result means the name is unknown. This test must come before the shift
            // below, since shifting by a negative count is undefined.
            if (layer < 0) {
                error.path = "[" + std::to_string(i) + "]";
                return fail(error, "unknown layer '" + name.get<std::string>() + "'");
            }
            // Layers 0 and 3 give 1 | 8 = 9. A name listed twice changes nothing.
            bits |= 1u << layer;
        }
        if (mask) mask->value = bits;
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        // Written as an unsigned number even if it was read as names or as a negative: a mask read
        // from -1 is written as 4294967295.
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
        // Sized up front so that elements can be set by index. If an element then fails, the list
        // keeps its new size, with false from that element on.
        if (list) list->assign(value.size(), false);
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The element handler needs a real bool to write to, so each value passes through this
            // local before going into the packed list.
            bool b = false;
            if (!boolFieldOps().readScene(&b, value[i], context, error))
                return nested(error, "[" + std::to_string(i) + "]");
            if (list) (*list)[i] = b;
        }
        return true;
    }
    json writeScene(const void* field, const SceneWriteContext&) const override {
        json out = json::array();
        for (const bool b : *static_cast<const std::vector<bool>*>(field))
            out.push_back(b);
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
        // Checks the whole array before clearing the list, so unlike the scene reader a failure
        // here leaves the old contents.
        for (const json& b : value)
            if (!b.is_boolean()) return false;
        if (field) {
            auto& list = *static_cast<std::vector<bool>*>(field);
            list.clear();
            for (const json& b : value)
                list.push_back(b.get<bool>());
        }
        return true;
    }
};

// Builds the wording for reference errors, naming the owning object for a component so that the
// user can find it in the scene.
std::string describeTarget(Object* o) {
    if (auto* g = dynamic_cast<GameObject*>(o)) return "object '" + g->name() + "'";
    if (auto* c = dynamic_cast<Component*>(o))
        return "component " + c->typeInfo().name + " of object '" + c->gameObject().name() + "'";
    return "an object";
}

} // namespace

// Names the kind of a value for error texts. Signed and unsigned integers are both "int", since
// the difference lies in how the library stores them and not in the JSON.
const char* jsonKind(const json& value) {
    switch (value.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::boolean:
        return "bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
        return "int";
    case json::value_t::number_float:
        return "float";
    case json::value_t::string:
        return "string";
    case json::value_t::array:
        return "array";
    case json::value_t::object:
        return "object";
    default:
        return "binary";
    }
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // char may be signed, so without this cast a UTF-8 byte such as 0xC3 would be negative,
        // pass the control character test and index the hex table out of bounds.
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

// Like the accessors below, returns one shared constant handler created on first use, so the
// reference can be kept. The handlers hold no per-field state; what they work on comes in with
// each call.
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

// Integers

bool IntegerOps::read(void* field, const json& value, std::string* error) const {
    // Floats are refused even when whole, so 5.0 is not an int here.
    if (!value.is_number_integer()) {
        if (error) *error = std::string("expected int, got ") + jsonKind(value);
        return false;
    }
    // Holds the value as a 64-bit pattern, so that one store_ call serves signed and unsigned
    // fields of any width.
    std::uint64_t bits;
    bool inRange;
    if (value.is_number_unsigned()) {
        bits = value.get<std::uint64_t>();
        inRange = bits <= max_;
    } else {
        const auto s = value.get<std::int64_t>();
        bits = static_cast<std::uint64_t>(s);
        // The sign has to be looked at first, because a negative value seen as unsigned is huge
        // and would fail the max_ test. With limits -128..127, -5 passes through min_, while 200
        // is compared with max_ and refused.
        inRange = s < 0 ? isSigned_ && s >= min_ : bits <= max_;
    }
    if (!inRange) {
        if (error)
            *error = "value " + value.dump() + " out of range " +
                     (isSigned_ ? std::to_string(min_) : std::string("0")) + ".." + std::to_string(max_);
        return false;
    }
    // Runs after the range check, so an integer that does not fit is reported rather than cut down
    // to the field's width.
    if (field) store_(field, bits);
    return true;
}

bool IntegerOps::readScene(void* field, const json& value, const SceneReadContext&, FieldError& error) const {
    // The message goes straight into the error, and the path stays empty for the enclosing list or
    // record to fill in.
    return read(field, value, &error.message);
}

json IntegerOps::writeScene(const void* field, const SceneWriteContext&) const {
    const std::uint64_t bits = load_(field);
    // Without the cast, -5 would be written as 18446744073709551611. This relies on load_ widening
    // negative values with their sign.
    if (isSigned_) return static_cast<std::int64_t>(bits);
    return bits;
}

void IntegerOps::writePlain(const void* field, std::string& out) const {
    const std::uint64_t bits = load_(field);
    out += isSigned_ ? std::to_string(static_cast<std::int64_t>(bits)) : std::to_string(bits);
}

bool IntegerOps::readPlain(void* field, const json& value) const {
    // Passing no error string skips building the message, which the plain form would not use.
    return read(field, value, nullptr);
}

// References

bool RefOps::readScene(void* field, const json& value, const SceneReadContext& context,
                       FieldError& error) const {
    // Null and 0 both clear the reference, so 0 cannot serve as the id of an object in a scene.
    if (value.is_null() || (value.is_number_integer() && value.get<std::int64_t>() == 0)) {
        if (field) store_(field, {});
        return true;
    }
    if (value.is_object()) {
        // A reference outside the described objects (a clone keeps pointing at the original).
        const auto index = value.find("external");
        const auto generation = value.find("generation");
        // Exactly these two members are allowed, and each must fit 32 bits. The order of the tests
        // matters: the iterators are checked before they are used, and the number kind before the
        // value is fetched.
        if (value.size() != 2 || index == value.end() || generation == value.end() ||
            !index->is_number_unsigned() || !generation->is_number_unsigned() ||
            index->get<std::uint64_t>() > 0xffffffffu || generation->get<std::uint64_t>() > 0xffffffffu)
            return fail(error, "expected an id or {\"external\":index,\"generation\":g}");
        const ObjectId id{static_cast<std::uint32_t>(index->get<std::uint64_t>()),
                          static_cast<std::uint32_t>(generation->get<std::uint64_t>())};
        Object* target = Object::resolve(id);
        // The type can be checked only while the id resolves to an object. If it does not, the id
        // is still stored as given.
        if (target && !fits_(target))
            return fail(error,
                        "external reference to " + describeTarget(target) + ", not a " + targetName_());
        if (field) store_(field, id);
        return true;
    }
    if (!value.is_number_unsigned()) return typeError(error, "an object id", value);
    const std::uint64_t fileId = value.get<std::uint64_t>();
    // Ids in a scene have meaning only within that scene's data, so the context maps them to
    // objects. The objects must therefore be known to the context before references are read.
    Object* target = context.find(fileId);
    if (!target) return fail(error, "reference to missing id " + std::to_string(fileId));
    if (!fits_(target)) {
        // Only a GameObject can stand in for one of its components; a component of the wrong type
        // is an error.
        auto* object = dynamic_cast<GameObject*>(target);
        if (!object)
            return fail(error, "id " + std::to_string(fileId) + " is " + describeTarget(target) + ", not a " +
                                   targetName_());
        // An object id stands for the object's first component that fits (its transform for Ref<Transform>).
        Object* component = nullptr;
        for (const auto& c : object->components())
            if (c->alive() && fits_(c.get())) {
                component = c.get();
                break;
            }
        if (!component)
            return fail(error, "id " + std::to_string(fileId) + " is " + describeTarget(target) +
                                   ", which has no " + targetName_());
        target = component;
    }
    // Stores the target's runtime id, not the number from the file.
    if (field) store_(field, target->objectId());
    return true;
}

json RefOps::writeScene(const void* field, const SceneWriteContext& context) const {
    const ObjectId id = load_(field);
    if (id.isNull()) return nullptr;
    // How a live reference is written is left to the context, since only it knows which objects
    // belong to the scene being written.
    return context.reference(id);
}

// The plain form does not carry references. Null keeps the output valid JSON, and readPlain
// accepts it.
void RefOps::writePlain(const void*, std::string& out) const {
    out += "null";
}

// Accepts any value and leaves the field alone, so a plain read of a record keeps the references
// it already has.
bool RefOps::readPlain(void*, const json&) const {
    return true;
}

// Lists

bool ListOps::readScene(void* field, const json& value, const SceneReadContext& context,
                        FieldError& error) const {
    if (!value.is_array()) return typeError(error, "an array", value);
    const FieldOps& element = element_();
    // Must come before at_ is used, as the elements need to exist first. The old contents are
    // given up here, so a bad element leaves a partly read list; passing a null field first checks
    // the data without that risk.
    if (field) reset_(field, value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!element.readScene(field ? at_(field, i) : nullptr, value[i], context, error))
            return nested(error, "[" + std::to_string(i) + "]");
    return true;
}

json ListOps::writeScene(const void* field, const SceneWriteContext& context) const {
    const FieldOps& element = element_();
    json out = json::array();
    void* list = const_cast<void*>(field); // at_ does not modify; one accessor serves reads and writes
    for (std::size_t i = 0, n = size_(field); i < n; ++i)
        out.push_back(element.writeScene(at_(list, i), context));
    return out;
}

void ListOps::writePlain(const void* field, std::string& out) const {
    const FieldOps& element = element_();
    // As in writeScene, at_ takes a non-const pointer, but the elements are only read.
    void* list = const_cast<void*>(field);
    out += '[';
    for (std::size_t i = 0, n = size_(field); i < n; ++i) {
        if (i) out += ',';
        element.writePlain(at_(list, i), out);
    }
    out += ']';
}

bool ListOps::readPlain(void* field, const json& value) const {
    if (!value.is_array()) return false;
    const FieldOps& element = element_();
    if (field) reset_(field, value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        if (!element.readPlain(field ? at_(field, i) : nullptr, value[i])) return false;
    return true;
}

// Records

bool RecordOps::readScene(void* field, const json& value, const SceneReadContext& context,
                          FieldError& error) const {
    // Null is not accepted for a record, so "keep the current values" has to be written as an
    // empty object or by leaving the field out.
    if (!value.is_object()) return typeError(error, "an object", value);
    const TypeInfo& type = type_();
    for (const auto& [key, member] : value.items()) {
        // Looks up the names found in the file, so a renamed or misspelt field is reported instead
        // of being dropped. Fields absent from the file keep their values, which lets a scene list
        // just what differs from the defaults.
        const FieldInfo* f = type.findField(key);
        if (!f) {
            error.path = "." + key;
            return fail(error, "unknown field");
        }
        if (!f->ops->readScene(field ? f->access(field) : nullptr, member, context, error))
            return nested(error, "." + key);
    }
    return true;
}

json RecordOps::writeScene(const void* field, const SceneWriteContext& context) const {
    json out = json::object();
    // access takes a non-const pointer, while the handlers called below take the field as const.
    void* record = const_cast<void*>(field);
    for (const auto& [declaring, f] : type_().allFields())
        out[f->name] = f->ops->writeScene(f->access(record), context);
    return out;
}

void RecordOps::writePlain(const void* field, std::string& out) const {
    void* record = const_cast<void*>(field);
    out += '{';
    bool first = true;
    // Fields come out in allFields order, while writeScene's JSON object sorts them by name.
    for (const auto& [declaring, f] : type_().allFields()) {
        if (!first) out += ',';
        first = false;
        appendKey(out, f->name);
        f->ops->writePlain(f->access(record), out);
    }
    out += '}';
}

bool RecordOps::readPlain(void* field, const json& value) const {
    if (!value.is_object()) return false;
    // Goes by the type's fields, so members the type does not know are ignored. The first field
    // that fails ends the read, with the earlier ones already stored.
    for (const auto& [declaring, f] : type_().allFields()) {
        const auto it = value.find(f->name);
        if (it != value.end() && !f->ops->readPlain(field ? f->access(field) : nullptr, *it)) return false;
    }
    return true;
}

} // namespace detail
} // namespace engine
