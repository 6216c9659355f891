/*
 * Keeps a single requested state, which SetState writes and update later plays. A looping request
 * only replaces the next state. A counted one sets canChange to false at once and waitingEnd when
 * it starts, which shuts out other requests until update sees the player complete and
 * FinishCounted resets everything.
 */
#include "game/Scripts/Animation/BaseAnimationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Veskal {

ENGINE_REGISTER(BaseAnimationController)

using engine::anim::ArmatureAnimation;
using engine::anim::ArmatureFadeOutMode;
using engine::anim::ArmaturePlayer;

void BaseAnimationController::awake() {
    if (!armatureObject)
        if (engine::Transform* child = transform().getChild(0)) armatureObject = &child->gameObject();
}

void BaseAnimationController::start() {
    if (!armature)
        if (engine::GameObject* object = armatureObject.get())
            armature = object->getComponent<ArmatureAnimation>();
    whenNextChange = engine::Time::time();
}

void BaseAnimationController::update() {
    ArmaturePlayer* anim = player();
    if (waitingEnd) {
        if (anim && anim->isCompleted()) FinishCounted();
        return;
    }
    const float now = engine::Time::time();
    // Counted requests wait out this interval too.
    if (!(now > whenNextChange) || nextState.empty()) return;
    const bool looping = playTimes == -1;
    // A counted request always starts, even for the state that plays now: it is a new play.
    if (looping && nextState == currentState) return;
    if (anim) anim->fadeIn(nextState, blendTime, playTimes, 0, "", ArmatureFadeOutMode::SameLayerAndGroup);
    if (looping) {
        currentState = nextState;
        nextState.clear();
        // With the default blendTime of 0.1, the next change has to come more than 0.2 after this
        // one.
        whenNextChange = now + blendTime + 0.1f;
    } else {
        waitingEnd = true;
    }
}

void BaseAnimationController::FinishCounted() {
    waitingEnd = false;
    // The end state is what shows now, so a request for it changes nothing; requests the callback
    // makes come after this reset and are kept.
    ArmaturePlayer* anim = player();
    const bool shown =
        anim && !endState.empty() &&
        anim->fadeIn(endState, -1, -1, 0, "", ArmatureFadeOutMode::SameLayerAndGroup) != nullptr;
    // When the end state could not be shown, the empty name lets the next looping request start
    // whatever state it names.
    currentState = shown ? endState : std::string();
    nextState.clear();
    playTimes = -1;
    whenNextChange = engine::Time::time();
    canChange = true;
    if (AfterAllFunc) {
        // Moved out before the call, since the callback may make a counted request that stores a
        // new AfterAllFunc.
        auto func = std::move(AfterAllFunc);
        AfterAllFunc = nullptr;
        func();
    }
}

void BaseAnimationController::SetState(const std::string& state) {
    // The canChange test covers the time between a counted request and its start, when waitingEnd
    // is still false.
    if (waitingEnd || !canChange) return;
    nextState = state;
    AfterAllFunc = nullptr;
    playTimes = -1;
}

void BaseAnimationController::SetState(const std::string& state, int _playTimes, const std::string& _endState,
                                       std::function<void()> func) {
    // canChange is not tested, so a newer counted request replaces one that has not started, whose
    // callback is then dropped uncalled.
    if (waitingEnd) return;
    nextState = state;
    playTimes = _playTimes;
    endState = _endState;
    AfterAllFunc = std::move(func);
    canChange = false;
}

void BaseAnimationController::SetDir(Direction dir) {
    if (waitingEnd || dir == currentDir) return;
    currentDir = dir;
    if (ArmatureAnimation* arm = armature.get()) arm->flipX = dir == Direction::Right;
}

void BaseAnimationController::SetVisible(bool visible) {
    if (engine::Transform* child = transform().getChild(0)) child->gameObject().setActive(visible);
}

ArmaturePlayer* BaseAnimationController::player() const {
    ArmatureAnimation* arm = armature.get();
    return arm ? arm->player() : nullptr;
}

} // namespace Veskal
