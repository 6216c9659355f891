#pragma once
// A sprite animator state's clip: what the state shows while it plays. Sprite frames at a frame rate
// (frame i from i / frameRate seconds on), and keyed properties: the sprite's alpha and the object's
// local scale (linear between keys), and active flags of the object or of objects below it (each key
// holds until the next). Before the first key a track gives the first key's value, after the last the
// last one's. The clip is read from its state in the controller file (format in AnimatorController.h).

#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace engine::anim {

template <class T>
struct ClipKey {
    float time = 0;
    T value{};
};

// The active flag of the animator's object (empty child) or of the object at the path `child` below
// it ("Lamp" or "Body/Lamp").
struct ActiveTrack {
    std::string child;
    std::vector<ClipKey<bool>> keys;
};

struct AnimationClip {
    float frameRate = 0;
    std::vector<std::string> frames; // sprite names
    std::vector<ClipKey<float>> alpha;
    std::vector<ClipKey<Vector3>> scale;
    std::vector<ActiveTrack> active;
    // The frames' time (frames / frameRate), or the latest key when longer: the state's default duration.
    float length = 0;

    // Parses the clip object found at `place`; malformed data is refused with io::refuseValue.
    static AnimationClip fromJson(const nlohmann::json& json, const std::string& place);

    // The values `seconds` into the clip. frameAt is -1 without frames; the others need keys.
    int frameAt(float seconds) const;
    float alphaAt(float seconds) const;
    Vector3 scaleAt(float seconds) const;
    static bool activeAt(const ActiveTrack& track, float seconds);
};

} // namespace engine::anim
