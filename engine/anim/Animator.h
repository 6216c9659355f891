#pragma once
// The sprite animator: a state machine over a controller's states, driven by named parameters.
//
// Each advance moves the current state's time by the step times the animator's and the state's speed,
// then takes at most one transition: the any-state ones first, then the current state's, in file order.
// A transition is taken when all its conditions hold and, if it has an exit time, the state's
// normalised time (not wrapped) has reached it; the triggers it tested are then reset. Entering a
// state starts it at time 0 and calls the listeners.
//
// A state with a clip (AnimationClip.h) shows it at the state's time on entry and after every
// advance, before the transitions are looked at (so a clip that ends its state shows its end):
// looping states repeat it every duration, others hold its end. Sprite frames and alpha go to
// the object's sprite renderer through the anim system's SpriteClipTarget; scale and active keys are
// written to the transform and objects directly, and only when they differ. What a clip wrote stays
// when the machine moves to a state without one. A missing renderer or child is warned about once
// per animator.

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

class Animator;

// Implemented by a component on the animator's object that wants to know when a state is entered.
class AnimatorStateListener {
public:
    virtual ~AnimatorStateListener() = default;
    // Called after the animator entered the state.
    virtual void onAnimatorStateEnter(Animator& animator, const std::string& state) = 0;
};

// Which clock drives the animator.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
    ENGINE_COMPONENT(Animator, Component)

    std::string controllerName; // data/anim/animators/<controllerName>.json
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    ENGINE_FIELDS(controllerName, speed, updateMode)

    // Builds the machine from the controller of that name: parameters at their defaults, the default
    // state current at time 0 (its listeners are called at start). False when the data cannot be had.
    bool initialize(const std::string& name);
    bool valid() const { return controller_ != nullptr; }
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters by name. An unknown name or a parameter of another type is refused with one warning
    // (setters change nothing, getters give false or 0).
    bool hasParameter(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Enters the state at a normalised time (listeners are called); an unknown name is refused.
    bool play(std::string_view state, float normalizedTime = 0);
    // The current state's name (empty before initialize) and its normalised time (not wrapped).
    const std::string& currentStateName() const;
    float normalizedTime() const;
    bool isInState(std::string_view state) const { return valid() && currentStateName() == state; }

    // Moves the machine on by `seconds` (times speed); update() calls it with the clock of the mode.
    void advance(float seconds);

    // Raised after a state is entered, after the listeners on the object.
    Event<Animator&, const std::string&> onStateEnter;

    void awake() override;
    void start() override;
    void update() override;

private:
    int parameterIndex(std::string_view name, AnimatorParameterType type, const char* use) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void enter(int state, float normalizedTime);
    void showClip();
    void warnMissing(const std::string& what);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_; // per parameter; bools and triggers 0 or 1
    int state_ = -1;
    float time_ = 0;      // seconds into the current state
    int shownFrame_ = -1; // the clip frame last shown in this state, so a sprite is set once per frame
    bool warnedMissing_ = false;
};

} // namespace engine::anim
