/*
 * Turns the JSON of a clip into frames and keyed tracks, and answers what the clip shows at a
 * given time. Reading does all the checking: it refuses keys that go back in time, frames without
 * a rate and active tracks without keys, and the sampling methods rely on that instead of checking
 * again. Alpha, scale and active tracks share one key reader and one sampler, differing only in
 * how a value is read and mixed. Sampling changes nothing in the clip and does not wrap time, so
 * looping is up to the caller.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine::anim {

using detail::at;
using io::refuseValue;

namespace {

void require(const nlohmann::json& object, const std::string& place, const char* key) {
    if (!object.contains(key)) refuseValue(place, std::string("'") + key + "' is required");
}

// The keys of the array `key` of `owner`, each an object of "time" and the value's own members, read
// by `read`; times may repeat but not go back.
template <class T, class Read>
std::vector<ClipKey<T>> readKeys(const nlohmann::json& owner, const std::string& place, const char* key,
                                 std::initializer_list<const char*> members, Read read) {
    std::vector<ClipKey<T>> keys;
    const auto& list = detail::readArray(owner, place, key);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string p = at(at(place, key), i);
        detail::expectObject(list[i], p, members);
        ClipKey<T> k;
        require(list[i], p, "time");
        k.time = detail::readFloat(list[i], p, "time", 0);
        if (k.time < 0) refuseValue(at(p, "time"), "must be 0 or more");
        // The sampler's binary search needs this order. Equal times pass and make a jump: the
        // later key in the list wins from that time on.
        if (!keys.empty() && k.time < keys.back().time)
            refuseValue(at(p, "time"), "keys must be in increasing time");
        k.value = read(list[i], p);
        keys.push_back(k);
    }
    return keys;
}

template <class T>
float lastTime(const std::vector<ClipKey<T>>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

// The value of the keys at `seconds`: `mix` between the keys around it, else the nearest end's.
template <class T, class Mix>
T sample(const std::vector<ClipKey<T>>& keys, float seconds, Mix mix) {
    // Finds the first key strictly after `seconds`, so the divisor below is above 0 even where
    // times repeat. With keys at 0, 1, 1 and 3, time 1 starts from the second key at 1, and time 2
    // mixes that key with the last at (2 - 1) / (3 - 1) = 0.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                       [](float t, const ClipKey<T>& k) { return t < k.time; });
    // The keys must not be empty: begin and end would then be equal and front() would have nothing
    // to return.
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const ClipKey<T>& before = *(next - 1);
    return mix(before.value, next->value, (seconds - before.time) / (next->time - before.time));
}

} // namespace

AnimationClip AnimationClip::fromJson(const nlohmann::json& json, const std::string& place) {
    AnimationClip clip;
    detail::expectObject(json, place, {"frameRate", "frames", "alpha", "scale", "active"});
    const auto& frames = detail::readArray(json, place, "frames");
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].is_string() || frames[i].get<std::string>().empty())
            refuseValue(at(at(place, "frames"), i), "a sprite name is required");
        clip.frames.push_back(frames[i].get<std::string>());
    }
    clip.frameRate = detail::readFloat(json, place, "frameRate", 0);
    if (!clip.frames.empty() && !(clip.frameRate > 0))
        refuseValue(at(place, "frameRate"), "frames need a frame rate above 0");
    // The last frame gets its full share of time: 6 frames at 12 per second last 0.5 seconds.
    if (!clip.frames.empty()) clip.length = static_cast<float>(clip.frames.size()) / clip.frameRate;

    clip.alpha = readKeys<float>(json, place, "alpha", {"time", "value"},
                                 [](const nlohmann::json& k, const std::string& p) {
                                     require(k, p, "value");
                                     return detail::readFloat(k, p, "value", 1);
                                 });
    // Only "time" is required here; an axis left out falls back to 1, which leaves that axis
    // unscaled.
    clip.scale = readKeys<Vector3>(
        json, place, "scale", {"time", "x", "y", "z"}, [](const nlohmann::json& k, const std::string& p) {
            return Vector3{detail::readFloat(k, p, "x", 1), detail::readFloat(k, p, "y", 1),
                           detail::readFloat(k, p, "z", 1)};
        });
    // The longest track decides, so a key after the last frame extends the clip while that frame
    // stays up.
    clip.length = std::max({clip.length, lastTime(clip.alpha), lastTime(clip.scale)});

    const auto& tracks = detail::readArray(json, place, "active");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const std::string p = at(at(place, "active"), i);
        detail::expectObject(tracks[i], p, {"child", "keys"});
        ActiveTrack track;
        track.child = detail::readString(tracks[i], p, "child", "");
        track.keys = readKeys<bool>(tracks[i], p, "keys", {"time", "value"},
                                    [](const nlohmann::json& k, const std::string& kp) {
                                        require(k, kp, "value");
                                        return detail::readBool(k, kp, "value", true);
                                    });
        // Gives activeAt the key it needs; alpha and scale may be empty.
        if (track.keys.empty()) refuseValue(at(p, "keys"), "at least one key is required");
        clip.length = std::max(clip.length, lastTime(track.keys));
        clip.active.push_back(std::move(track));
    }
    return clip;
}

// Returns -1 without frames, else an index held within the list. With 4 frames at 10 per second,
// 0.25 seconds gives floor(2.5) = 2, while 0.9 seconds gives 9, held at the last index, 3.
int AnimationClip::frameAt(float seconds) const {
    if (frames.empty()) return -1;
    const float frame = std::floor(seconds * frameRate);
    const int last = static_cast<int>(frames.size()) - 1;
    // Compared as floats first: a long time times the rate may not fit an int.
    return frame <= 0 ? 0 : frame >= static_cast<float>(last) ? last : static_cast<int>(frame);
}

// Needs at least one alpha key, as scaleAt needs a scale key; a clip may have neither.
float AnimationClip::alphaAt(float seconds) const {
    return sample(alpha, seconds, [](float a, float b, float t) { return math::lerp(a, b, t); });
}

Vector3 AnimationClip::scaleAt(float seconds) const {
    return sample(scale, seconds, [](Vector3 a, Vector3 b, float t) { return Vector3::lerp(a, b, t); });
}

// A switch can't be blended, so the earlier key's value holds until the next key's time; before
// the first key, the first key's value applies.
bool AnimationClip::activeAt(const ActiveTrack& track, float seconds) {
    return sample(track.keys, seconds, [](bool a, bool, float) { return a; });
}

} // namespace engine::anim
