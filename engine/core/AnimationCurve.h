#pragma once
// A curve of keyframes evaluated with cubic Hermite segments, as data uses for easing and shaping.

#include <vector>

namespace engine {

// One key: value at a time, with the slopes arriving at it and leaving it (value per time unit).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    // An empty curve; it evaluates to 0.
    AnimationCurve() = default;
    // A curve through the keys, sorted by time (keys at the same time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); flat when t0 equals t1.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // The value v from t0 to t1.
    static AnimationCurve constant(float t0, float t1, float value);
    // From (t0, v0) to (t1, v1), starting and ending with zero slope.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // The value at the time: the first key's value before it, the last key's after it, a Hermite
    // segment between two keys (left out tangent, right in tangent); a non-finite tangent makes the
    // segment hold the left value, a step.
    float evaluate(float time) const;

    // The keys in time order.
    const std::vector<Keyframe>& keys() const { return keys_; }
    // Inserts a key with flat tangents after any keys at the same time; returns its index.
    int addKey(float time, float value);
    // Inserts the key after any keys at the same time; returns its index.
    int addKey(const Keyframe& key);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
