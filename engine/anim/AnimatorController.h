#pragma once
// A sprite animator's controller: parameters with defaults, states and the transitions between them.
//
// The file format (data/anim/animators/<name>.json); any key not listed is an error:
//
//   {
//     "parameters":   [{"name", "type": "bool" | "int" | "float" | "trigger", "default"}],   optional
//     "states":       [{"name", "duration" (seconds > 0; default the clip's length, else 1),
//                       "loop" (default true), "speed" (default 1), "clip" (optional, below)}],
//                                                                    required, at least one
//     "defaultState": "<state>",                                     optional; default the first state
//     "transitions":  [{"from": "<state>" or "*" (from any state), "to": "<state>",
//                       "conditions": [{"parameter", "mode", "threshold"}],
//                       "exitTime": normalised time (optional),
//                       "canTransitionToSelf": bool (from any state only; default false)}]
//   }
//   Condition modes: "if" and "ifNot" (bool or trigger), "greater" and "less" (int or float against the
//   threshold), "equals" and "notEqual" (int). A transition needs a condition or an exit time.
//
//   A state's clip (AnimationClip.h) is written inline, in the state that plays it; the state's loop
//   flag loops it and its duration is the time its normalised time (and so an exit time) counts:
//   "clip": {"frameRate": frames per second (> 0; required with frames),
//            "frames": ["<sprite name>", ...],
//            "alpha":  [{"time", "value"}],                        the sprite renderer's colour alpha
//            "scale":  [{"time", "x", "y", "z"}],                  local scale; each part default 1
//            "active": [{"child": "<path below the object>" (optional; the object itself),
//                        "keys": [{"time", "value": bool}]}]}       at least one key per track
//   Key times are seconds (0 or more, not going back) and "time" and "value" are required. A state
//   with a clip needs a length: frames, a key after 0, or its own duration.

#include "engine/anim/AnimationClip.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0; // bools and triggers: 0 or 1
};

struct AnimatorStateData {
    std::string name;
    float duration = 1;
    bool loop = true;
    float speed = 1;
    std::optional<AnimationClip> clip;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    // Parses a controller; null (and one warning naming `file` and the place) when malformed.
    static std::shared_ptr<const AnimatorController>
    fromJson(const nlohmann::json& json, const std::string& file, const std::string& name = "");
    // Reads data/anim/animators/<name>.json uncached; null (and one warning) when missing or malformed.
    static std::shared_ptr<const AnimatorController> load(const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateData>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // Indices by name, or -1.
    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorStateData> states_;
    std::vector<AnimatorTransition> transitions_; // any-state transitions first, then in file order
    int defaultState_ = 0;
};

} // namespace engine::anim
