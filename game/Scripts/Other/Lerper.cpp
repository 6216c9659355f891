/*
 * Steps a value toward the end chosen by IsZero, which the caller flips to turn the ramp round;
 * GetNext is meant to be called with the time elapsed since the last step.
 */
#include "game/Scripts/Other/Lerper.h"

#include "engine/core/Math.h"

namespace Veskal {

Lerper::Lerper(float value_, float changeTime_) : changeTime(changeTime_), value(value_), IsZero(true) {}

float Lerper::GetNext(float delta) {
    if (IsZero && value > 0)
        value -= delta / changeTime;
    else if (!IsZero && value < 1)
        value += delta / changeTime;
    // Cuts off the overshoot: with changeTime 2 and delta 0.5, 0.9 becomes 1.15 and then 1, which
    // Ended accepts.
    value = engine::math::clamp01(value);
    return value;
}

void Lerper::Snap() {
    value = IsZero ? 0.0f : 1.0f;
    value = engine::math::clamp01(value);
}

bool Lerper::Ended() const { return IsZero ? value <= 0 : value >= 1; }

void Lerper::Reset() {
    value = 0;
    IsZero = true;
}

void Lerper::Set(float value_) { value = value_; }

void Lerper::SetTime(float changeTime_) { changeTime = changeTime_; }

} // namespace Veskal
