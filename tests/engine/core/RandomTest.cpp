/*
 * Checks the random generator in two ways: exact sequences for given seeds and states, and the
 * spread of many draws. The generator is static state shared by all tests, so each test seeds it
 * or sets its state first and does not depend on the order in which tests run. With fixed seeds
 * the statistical checks give the same numbers on every run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

using engine::Random;
using engine::Vector2;

namespace {

// Large enough for the tolerances: with five values each is expected 4000 times, with a standard
// deviation of about 57, far inside the 10% allowed.
constexpr int draws = 20000;

std::vector<int> intSequence(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(Random::range(0, 1000000));
    return values;
}

// Recorded playthroughs replay only if these sequences never change on any machine.
TEST(Random, SequencesArePinned) {
    // The generator's published reference state and its first outputs (3701687786, 458299110,
    // 2500872618), read through the full int range, which maps bits b to INT_MIN + b - 1.
    Random::setState({123456789u, 362436069u, 521288629u, 88675123u});
    // By that mapping the first output gives -2147483648 + 3701687786 - 1 = 1554204137.
    EXPECT_EQ(Random::range(INT_MIN, INT_MAX), 1554204137);
    EXPECT_EQ(Random::range(INT_MIN, INT_MAX), -1689184539);
    EXPECT_EQ(Random::range(INT_MIN, INT_MAX), 353388969);

    struct Case {
        std::uint32_t seed;
        Random::State state;
        std::array<int, 8> firstHundreds;
    };
    const Case cases[] = {
        {0, {0x7b1dcdafu, 0xe220a839u, 0xa1b965f4u, 0x6e789e6au}, {98, 10, 46, 86, 80, 4, 26, 67}},
        {42, {0x2feb6e95u, 0xbdd73226u, 0xb266f103u, 0x28efe333u}, {35, 34, 86, 54, 94, 61, 18, 78}},
    };
    for (const Case& c : cases) {
        Random::seed(c.seed);
        // Compared before any draw, since each draw moves the state on.
        EXPECT_EQ(Random::state(), c.state) << c.seed;
        for (const int expected : c.firstHundreds) EXPECT_EQ(Random::range(0, 100), expected) << c.seed;
    }
}

TEST(Random, SameSeedSameSequenceAndStateRestores) {
    Random::seed(1234);
    const std::vector<int> first = intSequence(100);
    Random::seed(1234);
    EXPECT_EQ(intSequence(100), first);
    Random::seed(1235);
    EXPECT_NE(intSequence(100), first);

    Random::seed(99);
    // Moves on into the sequence, so that the saved state differs from a freshly seeded one.
    intSequence(10);
    const Random::State saved = Random::state();
    const std::vector<int> continued = intSequence(50);
    // Disturbs the generator, so that only setState can bring the sequence back.
    Random::seed(5);
    Random::setState(saved);
    EXPECT_EQ(intSequence(50), continued);
}

TEST(Random, ZeroStateDoesNotStick) {
    // An all-zero state is not kept: the generator continues exactly as after seed(0).
    Random::setState({});
    EXPECT_NE(Random::state(), Random::State{});
    const std::vector<int> values = intSequence(10);
    Random::seed(0);
    EXPECT_EQ(intSequence(10), values);
}

TEST(Random, IntRangeCoversBoundsAndExcludesMax) {
    Random::seed(7);
    struct Case {
        int min, max;
    };
    // Includes a range of one value and ranges at both ends of int. Each span is small, so max -
    // min below cannot overflow.
    const Case cases[] = {{0, 4}, {-3, 2}, {10, 11}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    for (const Case& c : cases) {
        std::vector<int> hits(static_cast<std::size_t>(c.max - c.min), 0);
        for (int i = 0; i < draws; ++i) {
            const int v = Random::range(c.min, c.max);
            // These must be ASSERTs: a value out of bounds would index outside hits.
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++hits[static_cast<std::size_t>(v - c.min)];
        }
        // Every value comes out with about its share.
        const double share = static_cast<double>(draws) / static_cast<double>(hits.size());
        for (const int h : hits) EXPECT_NEAR(h, share, share * 0.1) << c.min << ".." << c.max;
    }
    // The full range has too many values to count, and its max - min would overflow int, so only
    // the excluded upper bound is checked.
    for (int i = 0; i < draws; ++i) {
        const int v = Random::range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, EmptyIntRangeGivesMinAndStillDraws) {
    Random::seed(3);
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(5, 3), 5);
    // The third number after seeding. The two empty ranges must use up as many draws as the two
    // ordinary ones below, or the sequences would drift apart.
    const int next = Random::range(0, 1000000);
    Random::seed(3);
    Random::range(0, 10);
    Random::range(0, 10);
    EXPECT_EQ(Random::range(0, 1000000), next);
}

TEST(Random, FloatsStayWithinBothBounds) {
    Random::seed(11);
    struct Case {
        float min, max;
    };
    // Reversed bounds are allowed. The last range is only about nine float steps wide, so rounding
    // could easily push a result past a bound.
    const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 7.25f}, {0.1f, 0.7f}, {3.0f, -1.0f}, {1e-3f, 1e-3f + 1e-9f}};
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        // Each starts at the opposite end, so that draws can only move them outwards.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < draws; ++i) {
            const float v = Random::range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The draws spread over the whole range.
        EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-9f) << c.min << ".." << c.max;
        // The extra 1e-9 matters for the narrowest range, where 1% of the width is less than one
        // float step.
        EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-9f) << c.min << ".." << c.max;
    }
    EXPECT_EQ(Random::range(2.5f, 2.5f), 2.5f);

    double sum = 0;
    for (int i = 0; i < draws; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 20000 uniform draws has a standard deviation of about 0.002, so 0.01 leaves
    // ample room.
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
    Random::seed(21);
    std::array<int, 4> quadrants{};
    int innerHalf = 0;
    double sumX = 0, sumY = 0;
    for (int i = 0; i < draws; ++i) {
        const Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.magnitude(), 1.0f);
        // A negative x adds 1 and a negative y adds 2, so a point with both negative counts in
        // slot 3.
        ++quadrants[(p.x < 0 ? 1u : 0u) + (p.y < 0 ? 2u : 0u)];
        if (p.magnitude() < 0.5f) ++innerHalf;
        sumX += p.x;
        sumY += p.y;
    }
    // Each quadrant should get 5000 points, give or take 500.
    for (const int q : quadrants) EXPECT_NEAR(q, draws / 4, draws / 40);
    // Uniform over the area puts a quarter inside half the radius (a uniform radius would put half).
    EXPECT_NEAR(innerHalf, draws / 4, draws / 40);
    // The disc is centred on the origin, so both coordinates average out to zero.
    EXPECT_NEAR(sumX / draws, 0.0, 0.02);
    EXPECT_NEAR(sumY / draws, 0.0, 0.02);
}

} // namespace
