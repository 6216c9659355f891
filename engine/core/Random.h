#pragma once
// The engine's random numbers: one deterministic generator (xorshift128 seeded through splitmix64)
// whose sequence is the same on every machine, so a seed and recorded input replay a run exactly.
// Main thread only.

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Random {
public:
    // The whole generator state, for saving and restoring a sequence.
    struct State {
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        constexpr bool operator==(const State&) const = default;
    };

    // Restarts the sequence from a seed; until the first call the generator runs as if seeded with 0.
    static void seed(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    // Every call takes one draw, whatever the bounds, so later draws do not depend on them.
    static int range(int minInclusive, int maxExclusive);
    // min + (max - min) * value(), kept between the two bounds (both can come out); fine for max < min.
    static float range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();
    // A point uniformly distributed over the unit disc (magnitude <= 1).
    static Vector2 insideUnitCircle();

    // The current state; setState of it continues the sequence from here.
    static State state();
    // Continues from a saved state; the all-zero state, which would repeat 0 forever, acts as seed(0).
    static void setState(const State& state);
};

} // namespace engine
