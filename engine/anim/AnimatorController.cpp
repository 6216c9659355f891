/*
 * Turns a parsed JSON document into a read-only controller, checking names and values on the way
 * so that the machine can work with plain indices. Parameters are read first, then states, the
 * default state and the transitions, because the later parts look up names that the earlier ones
 * stored. A value that fails a check leaves the nested readers by exception for the one catch,
 * which warns and gives null, so a half-built controller never gets out.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/JsonReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine::anim {

using detail::at;
using io::refuseValue;

namespace {

// The final call leaves by exception, which is why no return follows it. The match is exact, so
// "Bool" is refused just like a word that is not a type at all.
AnimatorParameterType parameterType(const std::string& text, const std::string& place) {
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "float") return AnimatorParameterType::Float;
    if (text == "trigger") return AnimatorParameterType::Trigger;
    refuseValue(place, "unknown parameter type '" + text + "'");
}

AnimatorConditionMode conditionMode(const std::string& text, const std::string& place) {
    if (text == "if") return AnimatorConditionMode::If;
    if (text == "ifNot") return AnimatorConditionMode::IfNot;
    if (text == "greater") return AnimatorConditionMode::Greater;
    if (text == "less") return AnimatorConditionMode::Less;
    if (text == "equals") return AnimatorConditionMode::Equals;
    if (text == "notEqual") return AnimatorConditionMode::NotEqual;
    refuseValue(place, "unknown condition mode '" + text + "'");
}

// Checked at load so that a condition that makes no sense for its parameter stops the file instead
// of misbehaving in play. Equality is kept to ints: "equals" on a float is refused, while
// "greater" takes both number types.
bool modeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
    case M::If:
    case M::IfNot: return type == T::Bool || type == T::Trigger;
    case M::Greater:
    case M::Less: return type == T::Int || type == T::Float;
    case M::Equals:
    case M::NotEqual: return type == T::Int;
    }
    // The cases above return for every enumerator, so only a value outside the enum gets here.
    return false;
}

} // namespace

std::shared_ptr<const AnimatorController>
AnimatorController::fromJson(const nlohmann::json& json, const std::string& file, const std::string& name) {
    // Made non-const so the private members can be filled in below; it becomes const on return.
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;
    try {
        detail::expectObject(json, "", {"parameters", "states", "defaultState", "transitions"});
        const auto& params = detail::readArray(json, "", "parameters");
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string p = at("parameters", i);
            detail::expectObject(params[i], p, {"name", "type", "default"});
            AnimatorParameter param;
            param.name = detail::requireName(params[i], p);
            // Must run before the push, while the list holds only the earlier entries. A second
            // parameter of the same name could never be reached, since the lookup stops at the
            // first match.
            if (c->findParameter(param.name) >= 0)
                refuseValue(at(p, "name"), "duplicate parameter '" + param.name + "'");
            param.type = parameterType(detail::requireName(params[i], p, "type"), at(p, "type"));
            // Defaults of every type share one float: true becomes 1 and an int 3 becomes 3.0.
            // Ints are exact up to 16777216; beyond that neighbouring values can fall together.
            if (param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger)
                param.defaultValue = detail::readBool(params[i], p, "default", false) ? 1.0f : 0.0f;
            else if (param.type == AnimatorParameterType::Int)
                param.defaultValue = static_cast<float>(detail::readInt(params[i], p, "default", 0));
            else
                param.defaultValue = detail::readFloat(params[i], p, "default", 0);
            c->parameters_.push_back(std::move(param));
        }
        const auto& states = detail::readArray(json, "", "states");
        if (states.empty()) refuseValue("states", "at least one state is required");
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::string p = at("states", i);
            detail::expectObject(states[i], p, {"name", "duration", "loop", "speed", "clip"});
            AnimatorStateData s;
            s.name = detail::requireName(states[i], p);
            if (c->findState(s.name) >= 0) refuseValue(at(p, "name"), "duplicate state '" + s.name + "'");
            // A clip written as null counts as no clip.
            if (states[i].contains("clip") && !states[i]["clip"].is_null()) {
                s.clip = AnimationClip::fromJson(states[i]["clip"], at(p, "clip"));
                // Without this test a clip of length 0 would hand its 0 on as the default duration
                // and be refused below for a duration nobody wrote. With a duration in the state,
                // a clip of length 0 is accepted.
                if (s.clip->length <= 0 && !states[i].contains("duration"))
                    refuseValue(at(p, "clip"),
                                "has no length: give it frames, a key after 0 or the state a duration");
            }
            // With a clip of length 0.8, a state without a duration lasts 0.8 seconds, a written 2
            // wins over it, and a state with neither lasts 1. Normalised time counts in durations,
            // so 0 has to be refused.
            s.duration = detail::readFloat(states[i], p, "duration", s.clip ? s.clip->length : 1);
            if (s.duration <= 0) refuseValue(at(p, "duration"), "must be above 0");
            s.loop = detail::readBool(states[i], p, "loop", true);
            s.speed = detail::readFloat(states[i], p, "speed", 1);
            c->states_.push_back(std::move(s));
        }
        const std::string first = detail::readString(json, "", "defaultState", "");
        // Without a name the index stays 0, the first state, which exists because an empty list
        // was refused above.
        if (!first.empty()) {
            c->defaultState_ = c->findState(first);
            if (c->defaultState_ < 0) refuseValue("defaultState", "unknown state '" + first + "'");
        }
        const auto& transitions = detail::readArray(json, "", "transitions");
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const std::string p = at("transitions", i);
            const auto& t = transitions[i];
            detail::expectObject(t, p, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
            AnimatorTransition tr;
            const std::string from = detail::requireName(t, p, "from");
            // For "*" the index keeps its initial -1, the mark for any state. It is tested before
            // the lookup, so a state that is itself named "*" cannot be given as a source.
            if (from != "*") {
                tr.from = c->findState(from);
                if (tr.from < 0) refuseValue(at(p, "from"), "unknown state '" + from + "'");
            }
            // There is no wildcard here: "*" is looked up like any other state name.
            const std::string to = detail::requireName(t, p, "to");
            tr.to = c->findState(to);
            if (tr.to < 0) refuseValue(at(p, "to"), "unknown state '" + to + "'");
            const auto& conditions = detail::readArray(t, p, "conditions");
            for (std::size_t k = 0; k < conditions.size(); ++k) {
                const std::string cp = at(at(p, "conditions"), k);
                detail::expectObject(conditions[k], cp, {"parameter", "mode", "threshold"});
                AnimatorCondition cond;
                const std::string param = detail::requireName(conditions[k], cp, "parameter");
                // The index stays right because the parameter list is complete by now and is not
                // reordered afterwards.
                cond.parameter = c->findParameter(param);
                if (cond.parameter < 0) refuseValue(at(cp, "parameter"), "unknown parameter '" + param + "'");
                cond.mode = conditionMode(detail::requireName(conditions[k], cp, "mode"), at(cp, "mode"));
                // Relies on the check just above: with -1 the subscript would be out of range.
                if (!modeFits(cond.mode, c->parameters_[cond.parameter].type))
                    refuseValue(at(cp, "mode"), "does not fit the type of parameter '" + param + "'");
                // A "greater" without a threshold therefore asks for a value above 0.
                cond.threshold = detail::readFloat(conditions[k], cp, "threshold", 0);
                tr.conditions.push_back(cond);
            }
            // Kept apart from the time because 0 is a valid exit time: "exitTime": 0 sets the
            // flag, a missing or null one does not, and both store 0.
            tr.hasExitTime = t.contains("exitTime") && !t["exitTime"].is_null();
            tr.exitTime = detail::readFloat(t, p, "exitTime", 0);
            tr.canTransitionToSelf = detail::readBool(t, p, "canTransitionToSelf", false);
            // With neither, nothing would hold the transition back, as an empty list of conditions
            // counts as all of them holding.
            if (tr.conditions.empty() && !tr.hasExitTime) refuseValue(p, "needs a condition or an exit time");
            c->transitions_.push_back(std::move(tr));
        }
        // Any-state transitions are to be tried first, and file order decides within each group,
        // so the partition has to be stable. A file order of A, *1, B, *2 becomes *1, *2, A, B.
        std::stable_partition(c->transitions_.begin(), c->transitions_.end(),
                              [](const AnimatorTransition& t) { return t.from < 0; });
    } catch (const io::JsonError& e) {
        // Only JsonError is turned into null here; other exceptions pass on to the caller.
        io::warnRefused("AnimatorController", file, e);
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& name) {
    return detail::loadDataFile<AnimatorController>("AnimatorController", "animators", name);
}

// A linear scan that gives the first match. It also serves during parsing, when it sees just the
// entries stored so far.
int AnimatorController::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine::anim
