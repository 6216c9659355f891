/*
 * Checks how records and components are written to JSON text and read back from it. Everything has
 * a field of each supported kind, and its default values are chosen to be hard to write exactly;
 * changed() supplies a second set. The tests compare whole records with the defaulted operator==,
 * so a single wrong field fails them. Reading works on top of an existing record: missing members
 * keep their values, and a refused text must leave it as it was. The component tests at the end
 * cover a base that does not start at the object's own address.
 */
#include "engine/data/PlainJson.h"

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Written as its number, so Furious appears as 2 and the name "Cross" is refused on reading.
enum class Mood { Calm, Cross, Furious };

struct Inner {
    ENGINE_RECORD(Inner)
    int count = 1;
    std::string label = "a";
    ENGINE_FIELDS(count, label)

    bool operator==(const Inner&) const = default;
};

struct Everything {
    ENGINE_RECORD(Everything)
    bool flag = true;
    int number = -7;
    // Must be written as the number 200, although the type is a character type to many text
    // functions.
    std::uint8_t small = 200;
    // Beyond the 53 bits that a double holds exactly, so it would change if it passed through one;
    // the same goes for the next field.
    std::uint64_t seed = std::numeric_limits<std::uint64_t>::max();
    std::int64_t wide = std::numeric_limits<std::int64_t>::min();
    // Widened to double, this is about 0.10000000149, but the text must still say 0.1.
    float ratio = 0.1f;
    float huge = 1e20f;
    float whole = 1.0f;
    double precise = 0.1;
    // The space after \x01 is needed: c, a and f are hex digits and would otherwise become part of
    // the escape.
    std::string text = "say \"hi\" \\ / \n\x01 caf\xc3\xa9";
    Mood mood = Mood::Furious;
    Vector2 v2{1, 2.5f};
    Vector3 v3{-1, 0, 3.25f};
    Quaternion q;
    Color color{1, 0.5f, 0.25f, 1};
    LayerMask mask{5};
    // The four numbers of a key are time, value, inTangent and outTangent.
    AnimationCurve curve = AnimationCurve({{0, 0, 0, 1}, {1, 2, 1, 0}});
    AssetName sprite{"hero_idle"};
    Ref<GameObject> target;
    Inner inner;
    std::vector<int> ints{1, 2};
    std::vector<Inner> inners{{3, "b"}};
    std::vector<bool> bools{true, false};
    std::vector<Vector2> points{{0.5f, -0.5f}};
    std::vector<std::string> names{"x", "y"};
    ENGINE_FIELDS(flag, number, small, seed, wide, ratio, huge, whole, precise, text, mood, v2, v3, q, color,
                  mask, curve, sprite, target, inner, ints, inners, bools, points, names)

    bool operator==(const Everything&) const = default;
};

// Members follow the order of ENGINE_FIELDS. Whole floats keep a ".0", control characters become
// four-digit escapes, other UTF-8 text is left as it is, and an empty Ref is null.
const char* const everythingJson =
    R"({"flag":true,"number":-7,"small":200,"seed":18446744073709551615,"wide":-9223372036854775808,)"
    R"("ratio":0.1,"huge":1e+20,"whole":1.0,"precise":0.1,)"
    R"("text":"say \"hi\" \\ / \u000a\u0001 café","mood":2,)"
    R"("v2":{"x":1.0,"y":2.5},"v3":{"x":-1.0,"y":0.0,"z":3.25},"q":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
    R"("color":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},"mask":5,)"
    R"("curve":{"keys":[{"time":0.0,"value":0.0,"inTangent":0.0,"outTangent":1.0},)"
    R"({"time":1.0,"value":2.0,"inTangent":1.0,"outTangent":0.0}]},)"
    R"("sprite":"hero_idle","target":null,"inner":{"count":1,"label":"a"},"ints":[1,2],)"
    R"("inners":[{"count":3,"label":"b"}],"bools":[true,false],"points":[{"x":0.5,"y":-0.5}],"names":["x","y"]})";

// Every field differs from its default, so a field that is not read back shows up.
Everything changed() {
    Everything e;
    e.flag = false;
    e.number = 123456;
    e.small = 0;
    e.seed = 42;
    e.wide = 9;
    // The largest finite float, followed by the smallest normal one with a minus sign.
    e.ratio = 3.4028235e38f;
    e.huge = -1.17549435e-38f;
    e.whole = 16777216.0f;
    // Needs up to 17 significant digits to come back as the same double.
    e.precise = 1.0 / 3.0;
    e.text = "\t\"\xe2\x82\xac\"";
    e.mood = Mood::Cross;
    e.v2 = {-3, 4};
    e.v3 = {0.3f, 0.2f, 0.1f};
    e.q = {0, 0, 0.70710677f, 0.70710677f};
    e.color = {0.1f, 0.2f, 0.3f, 0.4f};
    // The top bit is set, so the value does not fit a signed 32-bit integer.
    e.mask = {0x80000001u};
    e.curve = AnimationCurve({{0.5f, 1, 2, 3}});
    e.sprite = {"door_open"};
    e.inner = {8, "deep"};
    // An empty list must replace the default {1, 2} and not be taken as missing.
    e.ints = {};
    e.inners = {{1, ""}, {2, "two"}};
    e.bools = {false, false, true};
    e.points = {{1, 1}, {2, 2}};
    e.names = {""};
    return e;
}

TEST(PlainJson, WritesEveryKindExactly) { EXPECT_EQ(data::toJson(Everything{}), everythingJson); }

TEST(PlainJson, RoundTripsEveryKind) {
    for (const Everything& original : {Everything{}, changed()}) {
        const std::string text = data::toJson(original);
        Everything read;
        // Start from values that match neither original. The three fives also show that a list is
        // replaced, not appended to or left too long.
        read.number = 99;
        read.ints = {5, 5, 5};
        ASSERT_TRUE(data::fromJson(text, read)) << text;
        EXPECT_EQ(read, original) << text;
        EXPECT_EQ(data::toJson(read), text);
    }
}

TEST(PlainJson, FloatsAreShortestSinglePrecisionText) {
    struct Case {
        float value;
        const char* text;
    };
    // Includes negative zero, which must keep its sign, and 0.3 and 123456.79, which have longer
    // expansions as doubles.
    for (const Case& c : {Case{1.0f, "1.0"}, Case{0.1f, "0.1"}, Case{1e20f, "1e+20"}, Case{-0.0f, "-0.0"},
                          Case{0.3f, "0.3"}, Case{1.5e-7f, "1.5e-07"}, Case{123456.79f, "123456.79"}}) {
        Everything e;
        e.ratio = c.value;
        const std::string text = data::toJson(e);
        // The comma after the number makes the match exact: "0.1" would otherwise also be found in
        // "0.10000000149".
        EXPECT_NE(text.find(std::string("\"ratio\":") + c.text + ","), std::string::npos) << text;
    }
}

TEST(PlainJson, NonFiniteFloatsAreWrittenAsNullAndKeepTheDefaultOnRead) {
    Everything e;
    e.ratio = std::numeric_limits<float>::quiet_NaN();
    e.huge = -std::numeric_limits<float>::infinity();
    e.precise = std::numeric_limits<double>::infinity();
    const std::string text = data::toJson(e);
    // JSON has no text for NaN or infinity, so null takes their place.
    EXPECT_NE(text.find(R"("ratio":null,"huge":null,"whole":1.0,"precise":null)"), std::string::npos) << text;

    Everything read;
    // Set away from the default 0.1, to show that null keeps the value the record has at that
    // moment.
    read.ratio = 7;
    ASSERT_TRUE(data::fromJson(text, read));
    EXPECT_EQ(read.ratio, 7);
    EXPECT_EQ(read.huge, 1e20f);
}

TEST(PlainJson, ReadingIsLenientWhereSavesNeedIt) {
    Everything e;
    ASSERT_TRUE(
        data::fromJson(R"({"ratio":2,"precise":-3,"unknown":{"deep":[1]},"target":17,"v2":{"y":9}})", e));
    // Whole numbers are accepted for float and double fields, the unknown member is skipped, and a
    // number given for a Ref leaves it empty.
    EXPECT_EQ(e.ratio, 2.0f);
    EXPECT_EQ(e.precise, -3.0);
    EXPECT_EQ(e.v2, Vector2(1, 9)); // a missing member keeps its value
    EXPECT_FALSE(e.target);

    Everything untouched;
    ASSERT_TRUE(data::fromJson("{}", untouched));
    EXPECT_EQ(untouched, Everything{});

    Everything masks;
    ASSERT_TRUE(data::fromJson(R"({"mask":-1})", masks));
    // -1 is accepted for a mask and means all 32 bits set.
    EXPECT_EQ(masks.mask.value, 0xffffffffu);
}

TEST(PlainJson, BadTextIsRefusedAndLeavesTheRecordUnchanged) {
    // First come texts that are not one complete JSON object, then values of the wrong kind or
    // just out of range: 2147483648 is one above the largest int, 256 one above a uint8_t, and
    // 1e39 exceeds the largest float, about 3.4e38. A lone surrogate and the byte ff are not valid
    // text. In the last case a good field comes before a bad one, so it must not be kept either.
    const char* const cases[] = {
        "",
        "{",
        "[]",
        "null",
        "42",
        "\"text\"",
        "{} trailing",
        R"({"number":1,})",
        R"({"number":"x"})",
        R"({"number":1.5})",
        R"({"number":2147483648})",
        R"({"small":256})",
        R"({"small":-1})",
        R"({"seed":-1})",
        R"({"flag":1})",
        R"({"text":null})",
        R"({"text":"\ud800"})",
        "{\"text\":\"\xff\"}",
        R"({"ratio":"1"})",
        R"({"ratio":1e39})",
        R"({"precise":1e999})",
        R"({"mood":"Cross"})",
        R"({"v2":[1,2]})",
        R"({"v3":{"x":"a"}})",
        R"({"mask":4294967296})",
        R"({"mask":[1]})",
        R"({"curve":{"keys":{}}})",
        R"({"curve":{"keys":[{"time":"0"}]}})",
        R"({"sprite":5})",
        R"({"inner":[]})",
        R"({"inner":{"count":true}})",
        R"({"ints":[1,"a"]})",
        R"({"ints":{}})",
        R"({"inners":[{"label":3}]})",
        R"({"bools":[1]})",
        R"({"names":[null]})",
        R"({"number":5,"flag":"yes"})",
    };
    for (const char* text : cases) {
        // Starts away from the defaults, so a reader that reset the record before failing would be
        // noticed.
        Everything e = changed();
        EXPECT_FALSE(data::fromJson(text, e)) << text;
        EXPECT_EQ(e, changed()) << text;
    }
}

// The interface comes first so that the component part does not start at the object's address.
struct Scored {
    virtual ~Scored() = default;
    virtual int score() const { return padding; }
    // Lies in front of the component part, so the check for 42 after reading can reveal a field
    // written at an unadjusted address.
    int padding = 42;
};

class Creature : public Component {
    ENGINE_COMPONENT(Creature, Component)
    int health = 3;
    ENGINE_FIELDS(health)
};
ENGINE_REGISTER(Creature)

class Runner : public Scored, public Creature {
    ENGINE_COMPONENT(Runner, Creature)
    float speed = 1.5f;
    std::string title = "t";
    ENGINE_FIELDS(speed, title)
};
ENGINE_REGISTER(Runner)

TEST(PlainJson, ComponentsWriteTheirWholeTypeChainBaseFirst) {
    Runner r;
    EXPECT_EQ(data::toJson(r), R"({"health":3,"speed":1.5,"title":"t"})");
    const Creature& asBase = r;
    // Through a base reference the text is the same, so the fields come from the object's actual
    // type and not from the reference's.
    EXPECT_EQ(data::toJson(asBase), R"({"health":3,"speed":1.5,"title":"t"})");

    ASSERT_TRUE(data::fromJson(R"({"health":9,"speed":-2,"title":"run"})", r));
    EXPECT_EQ(r.health, 9);
    EXPECT_EQ(r.speed, -2.0f);
    EXPECT_EQ(r.title, "run");
    EXPECT_EQ(r.padding, 42);

    EXPECT_FALSE(data::fromJson(R"({"health":1,"title":false})", r));
    // The health value was valid, but the bad title refuses the whole text, so the 9 from before
    // stays.
    EXPECT_EQ(r.health, 9);
}

} // namespace
