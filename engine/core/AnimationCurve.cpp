/*
 * Evaluates a piecewise cubic over keys held in time order. The constructor sorts and addKey
 * inserts at the sorted place, because evaluate finds its segment by binary search. The static
 * builders only choose tangents and go through the same constructor.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope is then 0; from (0, 1) to (2, 7) it is 3.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // The first key after the time; with keys sharing a time the later one rules from that time on.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time}, earlier);
    if (right == keys_.begin()) return keys_.front().value;
    if (right == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    // dt is above zero, as b was picked for lying after the time and a does not. Tangents are per
    // time unit while s runs from 0 to 1, hence the factor dt below. Flat keys (0, 0) and (2, 10)
    // at time 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

int AnimationCurve::addKey(float time, float value) { return addKey(Keyframe{time, value, 0, 0}); }

int AnimationCurve::addKey(const Keyframe& key) {
    // The returned index holds only until another key is inserted before this one.
    const auto at = keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, earlier), key);
    return static_cast<int>(at - keys_.begin());
}

} // namespace engine
