/*
 * Runs a controller's state machine on a game object: parameters set by game code decide which
 * transitions are taken, and the current state's clip is written to the object. `update` calls
 * `advance`, which moves the state's time, shows the clip and then takes at most one transition;
 * `enter` is the common way into a state for transitions, `play` and `start`. Parameter values of
 * every type are floats in `values_`, in the order of the controller's parameters, so an index
 * from `parameterIndex` fits both. A `state_` below 0 means that no state is active, and the
 * methods that need one return early.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimSystem.h"
#include "engine/anim/SpriteClipTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine::anim {

ENGINE_REGISTER(Animator)

bool Animator::initialize(const std::string& name) {
    AnimSystem* system = AnimSystem::current();
    auto c = system ? system->animator(name) : AnimatorController::load(name);
    // Nothing has been assigned yet, so a failed load keeps the previous controller, state and
    // values.
    if (!c) return false;
    controllerName = name;
    controller_ = std::move(c);
    values_.clear();
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
    // The state is only selected here; its listeners are told when `start` enters it.
    state_ = controller_->defaultState();
    time_ = 0;
    return true;
}

// Gives an index only if the parameter exists and has exactly the asked type; otherwise it warns
// and returns -1, on which setters do nothing and getters return false or 0. An Int parameter read
// with `getFloat` therefore gives 0. `use` only serves the message.
int Animator::parameterIndex(std::string_view name, AnimatorParameterType type, const char* use) const {
    if (!controller_) {
        Log::warning("[Animator] " + this->name() + ": no controller for " + use + " '" + std::string(name) +
                     "'");
        return -1;
    }
    const int i = controller_->findParameter(name);
    if (i < 0) {
        Log::warning("[Animator] " + controller_->name() + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    if (controller_->parameters()[i].type != type) {
        Log::warning("[Animator] " + controller_->name() + ": parameter '" + std::string(name) +
                     "' is not a " + use);
        return -1;
    }
    return i;
}

bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->findParameter(name) >= 0;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Bool, "bool"); i >= 0)
        values_[i] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Bool, "bool");
    return i >= 0 && values_[i] != 0;
}

void Animator::setInteger(std::string_view name, int value) {
    // Stored as a float, which holds whole numbers exactly up to 16777216.
    if (int i = parameterIndex(name, AnimatorParameterType::Int, "int"); i >= 0)
        values_[i] = static_cast<float>(value);
}

int Animator::getInteger(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Int, "int");
    return i >= 0 ? static_cast<int>(values_[i]) : 0;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Float, "float"); i >= 0) values_[i] = value;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Float, "float");
    return i >= 0 ? values_[i] : 0.0f;
}

// The trigger stays set until a transition that tests it is taken or `resetTrigger` is called, so
// it may be set well before it is used.
void Animator::setTrigger(std::string_view name) {
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) values_[i] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger, "trigger"); i >= 0) values_[i] = 0;
}

// Enters the state at once, whatever the transitions say; naming the current state restarts it.
bool Animator::play(std::string_view state, float normalizedTime) {
    const int i = controller_ ? controller_->findState(state) : -1;
    if (i < 0) {
        Log::warning("[Animator] " + (controller_ ? controller_->name() : this->name()) + ": no state '" +
                     std::string(state) + "'");
        return false;
    }
    enter(i, normalizedTime);
    return true;
}

const std::string& Animator::currentStateName() const {
    // Gives the returned reference something to refer to while there is no state.
    static const std::string none;
    return state_ >= 0 ? controller_->states()[state_].name : none;
}

// Not wrapped for loops: 2.5 means halfway through the third pass. The duration has to be above 0.
float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    return time_ / controller_->states()[state_].duration;
}

// All conditions must hold, and a transition without conditions passes.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const float v = values_[c.parameter];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0; break;
        case AnimatorConditionMode::IfNot: ok = v == 0; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals:
            // The threshold is rounded to the nearest whole number while the value is cut to one:
            // a threshold of 2.9999 matches the value 3.
            ok = static_cast<int>(v) == static_cast<int>(std::lround(c.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            ok = static_cast<int>(v) != static_cast<int>(std::lround(c.threshold));
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::advance(float seconds) {
    if (state_ < 0) return;
    const auto& s = controller_->states()[state_];
    time_ += seconds * speed * s.speed;
    // Stopping at the duration keeps the normalized time at 1, so an exit time of 1 can be met at
    // any later update.
    if (!s.loop && time_ > s.duration) time_ = s.duration;
    // Shown before any transition, so that a clip that ends the state still shows its end.
    showClip();
    for (const auto& t : controller_->transitions()) {
        // A negative `from` stands for any state; such a transition back into the current state
        // needs `canTransitionToSelf`. The first transition in the controller's order that passes
        // the checks wins.
        if (t.from >= 0 && t.from != state_) continue;
        if (t.from < 0 && t.to == state_ && !t.canTransitionToSelf) continue;
        // As loops are not wrapped, an exit time of 0.75 is met from three quarters of the first
        // pass on, not just late in each pass.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        if (!conditionsHold(t)) continue;
        // Only the triggers of the taken transition are used up. This comes before `enter`, so a
        // trigger that a listener sets there survives for the next update.
        for (const auto& c : t.conditions)
            if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                values_[c.parameter] = 0;
        enter(t.to, 0);
        return;
    }
}

void Animator::enter(int state, float normalizedTime) {
    state_ = state;
    time_ = normalizedTime * controller_->states()[state].duration;
    // Another clip may start on the same frame index, so the index is forgotten to make `showClip`
    // set the sprite again.
    shownFrame_ = -1;
    showClip();
    // A copy, because a listener may call `play` or `initialize` and so change the state or
    // replace the controller that holds the name.
    const std::string name = controller_->states()[state].name;
    for (AnimatorStateListener* l : gameObject().getComponents<AnimatorStateListener>())
        l->onAnimatorStateEnter(*this, name);
    onStateEnter.invoke(*this, name);
}

void Animator::showClip() {
    const AnimatorStateData& s = controller_->states()[state_];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    // A loop is wrapped into the state's duration: with a duration of 1, 2.5 gives 0.5 and -0.25
    // gives 0.75.
    const float t =
        s.loop ? time_ - std::floor(time_ / s.duration) * s.duration : math::clamp(time_, 0.0f, s.duration);
    AnimSystem* system = AnimSystem::current();
    SpriteClipTarget* sprites = system ? system->spriteTarget() : nullptr;
    GameObject& object = gameObject();
    // The sprite is set only when the frame changes. If that fails `shownFrame_` keeps its value,
    // so the next call tries again.
    if (const int frame = clip.frameAt(t); frame >= 0 && frame != shownFrame_) {
        if (sprites && sprites->setSprite(object, clip.frames[frame]))
            shownFrame_ = frame;
        else
            warnMissing("sprite renderer");
    }
    if (!clip.alpha.empty() && !(sprites && sprites->setAlpha(object, clip.alphaAt(t))))
        warnMissing("sprite renderer");
    if (!clip.scale.empty()) {
        const Vector3 scale = clip.scaleAt(t);
        if (transform().localScale() != scale) transform().setLocalScale(scale);
    }
    for (const ActiveTrack& track : clip.active) {
        Transform* target = track.child.empty() ? &transform() : transform().find(track.child);
        if (!target) {
            // A missing child skips only its own track; the others still apply.
            warnMissing("child '" + track.child + "'");
            continue;
        }
        GameObject& o = target->gameObject();
        const bool active = AnimationClip::activeAt(track, t);
        if (o.activeSelf() != active) o.setActive(active);
    }
}

void Animator::warnMissing(const std::string& what) {
    // `showClip` runs on every update, so without this flag the same warning would fill the log.
    if (warnedMissing_) return;
    warnedMissing_ = true;
    Log::warning("[Animator] " + this->name() + ": state '" + currentStateName() + "' of " +
                 controller_->name() + " plays a clip, but the object has no " + what);
}

void Animator::awake() {
    // A controller set by an earlier `initialize` call is kept, with its parameter values and
    // state.
    if (!controllerName.empty() && !controller_) initialize(controllerName);
}

void Animator::start() {
    // Enters the selected state properly, showing its clip and telling the listeners. Passing the
    // current time keeps the position of an earlier `play`: one made at 0.5 is entered again at
    // 0.5.
    if (state_ >= 0) enter(state_, normalizedTime());
}

void Animator::update() {
    advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace engine::anim
