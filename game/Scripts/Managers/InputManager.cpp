#include "game/Scripts/Managers/InputManager.h"

#include "engine/core/Objects.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(InputManager)

void InputManager::start() {
    isInteracting = false;
    if (!joystick) joystick = engine::findObjectOfType<Porting::VirtualJoystick>(true);
}

bool InputManager::Goes(Direction dir) const {
    float x = Horizontal();
    if (std::fabs(x) >= 0.5f) return false;
    return dir == Direction::Right ? x > 0 : x < 0;
}

bool InputManager::Runs(Direction dir) const {
    float x = Horizontal();
    return dir == Direction::Right ? x > 0.5f : x < -0.5f;
}

engine::Vector2 InputManager::ThrowVector() const {
    const Porting::VirtualJoystick* j = joystick.get();
    return j ? j->GetInputVector() : engine::Vector2{};
}

void InputManager::TapThisFrame(bool InputManager::*flag) {
    this->*flag = true;
    startRoutine(ClearAtEndOfFrame(flag));
}

engine::Routine InputManager::ClearAtEndOfFrame(bool InputManager::*flag) {
    co_await engine::wait::endOfFrame();
    this->*flag = false;
}

float InputManager::Horizontal() const { return ThrowVector().x; }

float InputManager::Vertical() const { return ThrowVector().y; }

} // namespace Veskal
