/*
 * Checks the scalar math helpers against tables of inputs and expected results. The tables
 * concentrate on the edges where such helpers tend to differ: ties, negative operands, period
 * ends, zero lengths and equal bounds.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace math = engine::math;

namespace {

TEST(Math, RoundHalvesToEven) {
    struct Case {
        float in, out;
    };
    // Ties go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f}, {3.5f, 4.0f},   {-0.5f, -0.0f},
                          {-1.5f, -2.0f}, {-2.5f, -2.0f}, {3.7f, 4.0f}, {-3.7f, -4.0f}, {2.49f, 2.0f}};
    for (const Case& c : cases) {
        const float r = math::round(c.in);
        EXPECT_EQ(r, c.out) << c.in;
        // Needed because -0.0f compares equal to 0.0f; -0.5 has to round to negative zero.
        EXPECT_EQ(std::signbit(r), std::signbit(c.out)) << c.in;
        EXPECT_EQ(math::roundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Math, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180, so a half turn is always +180, even towards -180. From
    // 0 to 190 the short way is 190 - 360 = -170.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -180, 180}, {0, 540, 180},
                          {0, 190, -170}, {-30, 30, 60}, {720, 45, 45}, {90, 90, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(math::deltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << " -> " << c.target;
}

TEST(Math, ModuloKeepsTheSignOfTheDividendAndIsExact) {
    struct Case {
        float a, b, out;
    };
    const Case cases[] = {{5.5f, 2, 1.5f}, {-5.5f, 2, -1.5f},     {7, -3, 1},   {-7, -3, -1}, {6, 3, 0},
                          {0.1f, 1, 0.1f}, {359.5f, 360, 359.5f}, {725, 360, 5}};
    for (const Case& c : cases) EXPECT_EQ(math::modulo(c.a, c.b), c.out) << c.a << " mod " << c.b;
    EXPECT_EQ(math::modulo(1e10, 3.0), 1.0);
    // A zero divisor gives NaN here, whereas repeat below gives 0 for a zero length.
    EXPECT_TRUE(std::isnan(math::modulo(1.0f, 0.0f)));
}

TEST(Math, RepeatWrapsIntoThePeriod) {
    struct Case {
        float t, length, out;
    };
    // Unlike modulo, negative input wraps upwards: -0.5 with length 2 gives 1.5. In float, -1e-8 +
    // 360 rounds to 360 itself, the excluded end, so 0 is expected.
    const Case cases[] = {{5.5f, 2, 1.5f},   {-0.5f, 2, 1.5f}, {4, 2, 0},        {-4, 2, 0},
                          {0.25f, 1, 0.25f}, {370, 360, 10},   {-1e-8f, 360, 0}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(math::repeat(c.t, c.length), c.out, 1e-5f) << c.t << " % " << c.length;
    EXPECT_LT(math::repeat(-1e-8f, 360), 360.0f) << "the period is half-open";
}

TEST(Math, MoveTowardsStepsWithoutOvershoot) {
    struct Case {
        float current, target, maxDelta, out;
    };
    // A step of 20 stops at the target 10, while a negative step moves away from it: 0 by -1 gives
    // -1.
    const Case cases[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {5, -5, 2, 3}, {4, 4, 1, 4}, {0, 10, -1, -1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(math::moveTowards(c.current, c.target, c.maxDelta), c.out)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(Math, InverseLerpIsClampedAndSafeForEqualEnds) {
    struct Case {
        float a, b, v, out;
    };
    // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75. Equal ends would divide zero by zero
    // and give 0 instead.
    const Case cases[] = {{0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {0, 10, -5, 0},
                          {0, 10, 15, 1},   {3, 3, 3, 0},         {-2, 2, 1, 0.75f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(math::inverseLerp(c.a, c.b, c.v), c.out) << c.a << ".." << c.b;
}

} // namespace
