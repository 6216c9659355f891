#include "engine/core/Random.h"

namespace engine {
namespace {

// splitmix64 spreads a small seed over all 128 bits, so neighbouring seeds give unrelated sequences.
std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Random::State stateFromSeed(std::uint32_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = splitMix64(x);
    const std::uint64_t b = splitMix64(x);
    return {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
            static_cast<std::uint32_t>(b >> 32)};
}

// The engine's one generator (a registry in the house sense).
Random::State& generator() {
    static Random::State state = stateFromSeed(0);
    return state;
}

std::uint32_t nextBits() {
    Random::State& s = generator();
    const std::uint32_t t = s.s0 ^ (s.s0 << 11);
    s.s0 = s.s1;
    s.s1 = s.s2;
    s.s2 = s.s3;
    s.s3 = s.s3 ^ (s.s3 >> 19) ^ t ^ (t >> 8);
    return s.s3;
}

} // namespace

void Random::seed(std::uint32_t seed) { generator() = stateFromSeed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    const std::uint32_t bits = nextBits();
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Scaling by multiplication instead of % keeps the bias below 2^-32 for any span.
    const auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(bits) * span) >> 32);
    return static_cast<int>(minInclusive + offset);
}

float Random::range(float min, float max) {
    const float result = min + (max - min) * value();
    // Rounding of the product and sum may step an ulp past a bound.
    const float lo = max < min ? max : min;
    const float hi = max < min ? min : max;
    return math::clamp(result, lo, hi);
}

float Random::value() {
    // 24 bits fit a float exactly, and the division is exact at both ends, so 0 and 1 both occur.
    constexpr float maxBits = 16777215.0f;
    return static_cast<float>(nextBits() >> 8) / maxBits;
}

Vector2 Random::insideUnitCircle() {
    // Rejection from the square needs no sin or cos, whose results differ between C libraries.
    for (;;) {
        const float x = value() * 2.0f - 1.0f;
        const float y = value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Random::State Random::state() { return generator(); }

void Random::setState(const State& state) { generator() = state == State{} ? stateFromSeed(0) : state; }

} // namespace engine
