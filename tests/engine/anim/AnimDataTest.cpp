/*
 * Checks how skeleton, armature and animator data are read, and how faulty data is turned down.
 * Good data is loaded once through the engine's AnimSystem and compared part by part. Faulty data
 * comes from two sources: fixture files asked for by name, which also pass the name check and the
 * system's memory of earlier requests, and short JSON texts handed straight to fromJson. In both
 * cases the loader must answer null and log a line that names the file and the place in it. The
 * fixture's log collects these lines for the whole test, and the checks count matches in it.
 */
#include "AnimTest.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ArmatureData.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace engine::anim;

namespace {

class AnimDataTest : public animtest::AnimTest {};

TEST_F(AnimDataTest, SkeletonDataReadsEveryPart) {
    auto data = hero();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name(), "hero");
    // Bones refer to their parent by index in the bone list, not by name.
    EXPECT_EQ(data->bones()[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones()[3].scaleX, 2);
    EXPECT_EQ(data->slots()[1].attachment, "");
    EXPECT_TRUE(data->hasSkin("Black"));
    const Animation* walk = data->findAnimation("walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->events.size(), 2u);
    EXPECT_FLOAT_EQ(walk->events[0].time, 0.25f) << "events are sorted by time";
    EXPECT_EQ(walk->events[0].stringValue, "left");
    EXPECT_TRUE(walk->drives(1));
    EXPECT_FALSE(walk->drives(0));
    // Addresses are compared: the name "<empty>" must lead to the data's own built-in animation,
    // not to a copy of it.
    EXPECT_EQ(data->findAnimation("<empty>"), &data->emptyAnimation());
    EXPECT_FLOAT_EQ(data->emptyAnimation().duration, 0);
    // The pair walk to run has a mix of its own, 0, while walk to pick has none and falls back to
    // the default of 0.5 s.
    EXPECT_FLOAT_EQ(data->mixDuration(walk, data->findAnimation("run")), 0);
    EXPECT_FLOAT_EQ(data->mixDuration(walk, data->findAnimation("pick")), 0.5f);
    // Comparing the shared pointers compares addresses, so a second load with equal contents would
    // fail.
    EXPECT_EQ(AnimSystem::current()->skeleton("hero"), data) << "loaded once per engine";
}

// One faulty asset: `kind` picks the loader, `name` is what it is asked for, and `line` is the
// part of the warning that must appear.
struct BadFile {
    const char* kind;
    const char* name;
    const char* line;
};

class BadData : public AnimDataTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadData, FailsWithOneLineNamingFileAndPlace) {
    const BadFile& bad = GetParam();
    AnimSystem& system = *AnimSystem::current();
    const std::string kind = bad.kind;
    // Starts as true so that a misspelled `kind`, for which no loader runs, fails the test instead
    // of passing unnoticed.
    bool loaded = true;
    // Asks twice because a failed load must not be reported again on the next request; components
    // may ask for the same asset many times.
    for (int i = 0; i < 2; ++i) {
        if (kind == "skeleton") loaded = system.skeleton(bad.name) != nullptr;
        if (kind == "armature") loaded = system.armature(bad.name) != nullptr;
        if (kind == "animator") loaded = system.animator(bad.name) != nullptr;
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(warnings(bad.line), 1) << "one line, also when asked twice";
}

// Messages from the JSON parser are cut off after "column", so the table does not depend on where
// the parser stops. The number 1e+300 is valid JSON and fits a double but not a float, so it is
// refused with its place and not as malformed. Names with ".." or a leading slash get a line that
// quotes the name as asked, with no path under anim/skeletons.
INSTANTIATE_TEST_SUITE_P(
    Files, BadData,
    ::testing::Values(
        BadFile{"skeleton", "badparent",
                "anim/skeletons/badparent.json: bones[1].parent: unknown bone 'hand'"},
        BadFile{"skeleton", "badevent",
                "anim/skeletons/badevent.json: animations[0].events[0].time: expected a number, got string"},
        BadFile{"skeleton", "broken", "anim/skeletons/broken.json: malformed JSON at line 1, column"},
        BadFile{"skeleton", "nobody", "anim/skeletons/nobody.json: the file is missing"},
        BadFile{"skeleton", "../project/tags", "[SkeletonData] refused asset name '../project/tags'"},
        BadFile{"skeleton", "/etc/passwd", "[SkeletonData] refused asset name '/etc/passwd'"},
        BadFile{"skeleton", "hugenumber", "anim/skeletons/hugenumber.json: malformed JSON at line 2, column"},
        BadFile{"skeleton", "floatrange",
                "anim/skeletons/floatrange.json: bones[0].x: the number 1e+300 is out of"},
        BadFile{"skeleton", "badregion",
                "anim/skeletons/badregion.json: attachments.head.rotation: expected a number, got string"},
        BadFile{"skeleton", "tinyloop",
                "anim/skeletons/tinyloop.json: animations[0].duration: must be 0 or at least 0.001 s"},
        BadFile{"armature", "nobody", "anim/armatures/nobody.json: the file is missing"},
        BadFile{"armature", "hugenumber", "anim/armatures/hugenumber.json: malformed JSON at line 1, column"},
        BadFile{"animator", "badmode",
                "anim/animators/badmode.json: transitions[0].conditions[0].mode: does not fit"},
        BadFile{"animator", "badclip",
                "anim/animators/badclip.json: states[1].clip.alpha[1].time: keys must be in increasing time"},
        BadFile{"animator", "hugenumber", "anim/animators/hugenumber.json: malformed JSON at line 1, column"},
        BadFile{
            "animator", "bigint",
            "anim/animators/bigint.json: parameters[0].default: the integer 99999999999 is out of range"}));

// Calls fromJson directly, without files or AnimSystem; the second argument is only the name that
// the warnings begin with.
TEST_F(AnimDataTest, InlineDataErrorsNameThePlace) {
    struct Case {
        const char* json;
        const char* line;
    };
    // Every text must be well-formed JSON, since parse would throw otherwise. A single animation
    // called "<empty>" already counts as a duplicate, because the data brings one of that name
    // itself. In the mix pair both names are unknown, and the expected line is the one for `from`,
    // the first of the two.
    const Case cases[] = {
        {R"({"bones":[]})", "x.json: bones: at least one bone is required"},
        {R"({"bones":[{"name":"a"}],"colour":1})", "x.json: top level: unknown key 'colour'"},
        {R"({"bones":[{"name":"a"}],"animations":[{"name":"<empty>","duration":1}]})",
         "animations[0].name: duplicate animation '<empty>'"},
        {R"({"bones":[{"name":"a"}],"animations":[{"name":"m","duration":1,
             "bones":{"a":{"rotate":[{"time":1,"angle":0},{"time":0.5,"angle":1}]}}}]})",
         "animations[0].bones.a.rotate[1].time: keys must be in increasing time"},
        {R"({"bones":[{"name":"a"}],"mix":{"pairs":[{"from":"x","to":"y"}]}})",
         "mix.pairs[0].from: unknown animation 'x'"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","attachment":"hat"}],
             "attachments":{"box":{"width":1,"height":1}}})",
         "slots[0].attachment: unknown attachment 'hat'"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],
             "attachments":{"box":{"width":1,"height":1}},"skins":{"small":{"s":"boxx"}}})",
         "skins.small.s: unknown attachment 'boxx'"},
        {R"({"bones":[{"name":"a"}],"attachments":{"box":{"width":0,"height":1}}})",
         "attachments.box.width: must be above 0"},
        {R"({"bones":[{"name":"a"}],"attachments":{"box":{"height":1}}})",
         "attachments.box: 'width' is required"},
        {R"({"bones":[{"name":"a"}],"attachments":{"box":{"width":1,"height":1,"size":2}}})",
         "attachments.box: unknown key 'size'"},
        {R"({"bones":[{"name":"a"}],"attachments":{"box":{"width":1,"height":1,"color":{"r":2}}}})",
         "attachments.box.color: channels must be within 0..1"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a","color":"red"}]})",
         "slots[0].color: expected an object, got string"},
        {R"({"bones":[{"name":"a"}],"attachments":[]})", "attachments: expected an object, got array"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkeletonData::fromJson(nlohmann::json::parse(c.json), "x.json"), nullptr) << c.json;
        // The log is not cleared between cases, so each expected text must match its own case
        // alone; a text shared by two rows would be counted twice.
        EXPECT_EQ(warnings(c.line), 1) << c.line;
    }
    // The same rule for the two other formats: an armature animation without a duration is
    // refused, as is a transition with neither a condition nor an exit time, which nothing could
    // ever trigger.
    EXPECT_EQ(ArmatureData::fromJson(nlohmann::json::parse(R"({"animations":[{"name":"a"}]})"), "a.json"),
              nullptr);
    EXPECT_EQ(warnings("a.json: animations[0]: 'duration' is required"), 1);
    EXPECT_EQ(AnimatorController::fromJson(
                  nlohmann::json::parse(R"({"states":[{"name":"a"}],"transitions":[{"from":"a","to":"a"}]})"),
                  "c.json"),
              nullptr);
    EXPECT_EQ(warnings("c.json: transitions[0]: needs a condition or an exit time"), 1);
}

} // namespace
