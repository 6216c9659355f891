/*
 * Checks how a curve of keyframes is evaluated, kept in time order and compared. Sampled values
 * come from cubic Hermite segments, with the tangents given in value per time unit. Keyframe
 * literals list time, value, in tangent and out tangent, in that order. Before the first key and
 * after the last one the curve holds the value of the nearest key.
 */
#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

struct Evaluation {
    std::string curve;
    float time;
    float value;
};

TEST(AnimationCurve, EvaluatesTheFactoryCurves) {
    const AnimationCurve linear = AnimationCurve::linear(1, 2, 3, 6);
    const AnimationCurve falling = AnimationCurve::linear(0, 1, 4, -1);
    const AnimationCurve constant = AnimationCurve::constant(0, 2, 0.75f);
    const AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    const AnimationCurve easeWide = AnimationCurve::easeInOut(2, 10, 6, 20);
    // Names without a branch of their own fall through to easeWide, so a curve added to the table
    // needs its own line here.
    const auto curve = [&](const std::string& name) -> const AnimationCurve& {
        if (name == "linear") return linear;
        if (name == "falling") return falling;
        if (name == "constant") return constant;
        if (name == "ease") return ease;
        return easeWide;
    };
    // Linear from (1, 2) to (3, 6) has slope 2, so time 1.5 gives 3. Ease follows 3u² - 2u³: at u
    // = 0.25 that is 0.1875 - 0.03125 = 0.15625. For easeWide time 3 is also u = 0.25, giving 10 +
    // 10 * 0.15625 = 11.5625.
    const Evaluation cases[] = {
        {"linear", 1, 2},          {"linear", 1.5f, 3},
        {"linear", 2, 4},          {"linear", 3, 6},
        {"linear", 0, 2},          {"linear", 10, 6},
        {"falling", 1, 0.5f},      {"falling", 3, -0.5f},
        {"constant", -1, 0.75f},   {"constant", 1, 0.75f},
        {"constant", 5, 0.75f},    {"ease", 0, 0},
        {"ease", 0.25f, 0.15625f}, {"ease", 0.5f, 0.5f},
        {"ease", 0.75f, 0.84375f}, {"ease", 1, 1},
        {"ease", -3, 0},           {"ease", 2, 1},
        {"easeWide", 4, 15},       {"easeWide", 3, 11.5625f},
        {"easeWide", 1, 10},       {"easeWide", 7, 20},
    };
    for (const Evaluation& c : cases)
        EXPECT_NEAR(curve(c.curve).evaluate(c.time), c.value, 1e-5f) << c.curve << " at " << c.time;
}

TEST(AnimationCurve, UsesLeftOutAndRightInTangentsScaledByTheInterval) {
    // The unused tangents are large, so picking the wrong one shows.
    const AnimationCurve bump({{0, 0, 100, 2}, {2, 0, -2, -100}});
    // The interval is 2 long, so the tangents 2 and -2 become 4 and -4. Halfway their weights are
    // 0.125 and -0.125, which gives 0.5 + 0.5 = 1. Without the scaling the result would be 0.5.
    EXPECT_NEAR(bump.evaluate(1), 1.0f, 1e-5f);
    EXPECT_NEAR(bump.evaluate(0.5f), 0.75f, 1e-5f);
    // Slope at the ends matches the tangents in value per time unit.
    const float h = 1e-3f;
    EXPECT_NEAR((bump.evaluate(h) - bump.evaluate(0)) / h, 2.0f, 1e-2f);
    EXPECT_NEAR((bump.evaluate(2) - bump.evaluate(2 - h)) / h, -2.0f, 1e-2f);

    // Three keys: each segment uses its own pair.
    const AnimationCurve chain({{0, 0, 0, 1}, {1, 1, 1, 0}, {3, 3, 0, 0}});
    EXPECT_NEAR(chain.evaluate(0.5f), 0.5f, 1e-5f);
    // The second segment runs from (1, 1) to (3, 3) with flat tangents, so time 1.5 is a quarter
    // of the way: 1 + 2 * 0.15625 = 1.3125.
    EXPECT_NEAR(chain.evaluate(1.5f), 1.3125f, 1e-5f);
}

TEST(AnimationCurve, EmptySingleAndSteppedCurves) {
    const AnimationCurve empty;
    for (const float t : {-1.0f, 0.0f, 5.0f}) EXPECT_EQ(empty.evaluate(t), 0.0f);

    const AnimationCurve single({{2, 7, 3, 3}});
    for (const float t : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(single.evaluate(t), 7.0f);

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent makes the segment hold its left value until the next key's time. Put
    // through the cubic formula, it would give no finite number.
    const AnimationCurve stepped({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(stepped.evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.evaluate(1), 5.0f);

    // Two keys at one time make a jump: the later key rules from that time on.
    const AnimationCurve jump({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}});
    EXPECT_EQ(jump.evaluate(0.999f), 0.0f);
    EXPECT_EQ(jump.evaluate(1), 5.0f);
    EXPECT_EQ(jump.evaluate(1.5f), 5.0f);

    // Both keys sit at time 1, so the slope would be 5 divided by 0. The later key's 8 applies
    // from time 1 on and the first key's 3 before it.
    EXPECT_EQ(AnimationCurve::linear(1, 3, 1, 8).evaluate(1), 8.0f);
    EXPECT_EQ(AnimationCurve::linear(1, 3, 1, 8).evaluate(0), 3.0f);
    EXPECT_FALSE(std::isnan(AnimationCurve::linear(1, 3, 1, 8).keys()[0].outTangent));
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    // The constructor sorts its keys, and keys of equal time keep the order they were given in: 10
    // stays before 11.
    AnimationCurve curve({{2, 20, 0, 0}, {0, 0, 0, 0}, {1, 10, 0, 0}, {1, 11, 0, 0}});
    ASSERT_EQ(curve.keys().size(), 4u);
    EXPECT_EQ(curve.keys()[0].value, 0);
    EXPECT_EQ(curve.keys()[1].value, 10);
    EXPECT_EQ(curve.keys()[2].value, 11);
    EXPECT_EQ(curve.keys()[3].value, 20);

    EXPECT_EQ(curve.addKey(1.5f, 15), 3);
    EXPECT_EQ(curve.addKey(-1, -10), 0);
    EXPECT_EQ(curve.addKey(9, 90), 6);
    // addKey returns the index where the key landed. A key at a time already present goes after
    // its equals: the two at time 1 have indices 2 and 3 by now, so this one gets 4.
    EXPECT_EQ(curve.addKey(Keyframe{1, 12, 4, 5}), 4);
    const float times[] = {-1, 0, 1, 1, 1, 1.5f, 2, 9};
    ASSERT_EQ(curve.keys().size(), 8u);
    for (std::size_t i = 0; i < curve.keys().size(); ++i) EXPECT_EQ(curve.keys()[i].time, times[i]) << i;
    EXPECT_EQ(curve.keys()[4], (Keyframe{1, 12, 4, 5}));
    EXPECT_EQ(curve.keys()[5], (Keyframe{1.5f, 15, 0, 0}));

    AnimationCurve built;
    built.addKey(0, 0);
    EXPECT_EQ(built.evaluate(3), 0.0f);
    built.addKey(1, 1);
    // Keys added by time and value alone have zero tangents, so two of them equal an ease curve.
    EXPECT_EQ(built, AnimationCurve::easeInOut(0, 0, 1, 1));
}

TEST(AnimationCurve, EqualityComparesAllKeyFields) {
    EXPECT_EQ(AnimationCurve::linear(0, 0, 1, 1), AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}));
    EXPECT_NE(AnimationCurve::linear(0, 0, 1, 1), AnimationCurve::easeInOut(0, 0, 1, 1));
    EXPECT_NE(AnimationCurve::constant(0, 1, 2), AnimationCurve::constant(0, 1, 3));
    EXPECT_NE(AnimationCurve::constant(0, 1, 2), AnimationCurve::constant(0, 2, 2));
    EXPECT_NE(AnimationCurve(), AnimationCurve::constant(0, 1, 0));
    EXPECT_EQ(AnimationCurve(), AnimationCurve());
}

} // namespace
