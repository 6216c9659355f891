/*
 * Implements the vector, quaternion, colour and scalar functions that the header only declares;
 * none of them keeps state. Angles enter and leave in degrees and are converted to or from radians
 * around the trigonometric calls. Interpolation clamps t first, so it does not run past either
 * end. Wrapping rests on modulo, which keeps the sign of its first argument, and on repeat, which
 * does not go below zero.
 */
#include "engine/core/Math.h"

#include <limits>

namespace engine {

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector2 Vector2::lerp(Vector2 a, Vector2 b, float t) {
    t = math::clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 Vector2::moveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // The zero check prevents a division by zero when maxDelta is negative and the points
    // coincide; otherwise a negative maxDelta moves away from target.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float Vector2::angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float c = math::clamp(dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * math::Rad2Deg;
}

float Vector2::signedAngle(Vector2 from, Vector2 to) {
    float unsignedAngle = angle(from, to);
    // The sign of the cross product gives the turn: from (1, 0) to (0, 1) it is 1, so +90.
    float s = from.x * to.y - from.y * to.x;
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

Vector3 Vector3::lerp(Vector3 a, Vector3 b, float t) {
    t = math::clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

Quaternion Quaternion::fromZ(float degrees) {
    float half = degrees * math::Deg2Rad * 0.5f;
    return {0, 0, std::sin(half), std::cos(half)};
}

float Quaternion::zDegrees() const {
    // Angle about z of the rotation, read from the rotated x axis.
    Vector3 xAxis = *this * Vector3::right();
    float deg = std::atan2(xAxis.y, xAxis.x) * math::Rad2Deg;
    deg = math::modulo(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which must become 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // Applied to a vector, a * b rotates by b first, then by a.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // Short form of q * v * conjugate(q); it holds for unit quaternions, and nothing here
    // normalises.
    Vector3 q{x, y, z};
    Vector3 t = Vector3::cross(q, v) * 2.0f;
    return v + t * w + Vector3::cross(q, t);
}

Color Color::lerp(Color a, Color b, float t) {
    t = math::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

bool approximately(float a, float b) {
    // The tolerance follows the larger value, about 0.001 at 1000; the fixed floor lets values
    // near zero match.
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::epsilon() * 8);
}

template <class T>
static T moduloOf(T a, T b) {
    // remainder() is exact and lies in [-|b|/2, |b|/2]; shift it onto a's side.
    T r = std::remainder(a, b);
    // For 5 and 3 the remainder is -1, so 3 is added to give 2.
    if (r != 0 && std::signbit(r) != std::signbit(a)) r += std::copysign(std::fabs(b), a);
    return r;
}

float modulo(float a, float b) { return moduloOf(a, b); }
double modulo(double a, double b) { return moduloOf(a, b); }

float round(float v) { return std::nearbyint(v); }

int roundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

float repeat(float t, float length) {
    if (!(length > 0)) return 0.0f;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t; the range is half-open.
    return (r >= length || r < 0) ? 0.0f : r;
}

float pingPong(float t, float length) {
    // For t = 5 and length 3, repeat over 6 keeps 5, and 3 - |5 - 3| gives 1.
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float deltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

} // namespace math
} // namespace engine
