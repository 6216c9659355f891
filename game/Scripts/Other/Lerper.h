#pragma once
// A value ramped between 0 and 1 at a fixed rate, toward 0 or toward 1.

namespace Veskal {

class Lerper {
public:
    // Seconds for a full sweep from 0 to 1.
    float changeTime = 1;
    float value = 0;
    // True: heading to 0; false: heading to 1.
    bool IsZero = true;

    Lerper(float value, float changeTime);

    // Moves the value by delta / changeTime toward the target, clamped to 0..1, and returns it.
    float GetNext(float delta);
    // Jumps to the target of the current direction.
    void Snap();
    // The value has reached the target of the current direction.
    bool Ended() const;
    // Value 0, heading to 0.
    void Reset();
    // Stores the value unchanged (no clamp).
    void Set(float value);
    void SetTime(float changeTime);
};

} // namespace Veskal
