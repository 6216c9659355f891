/*
 * Drives one music parameter from a small state machine. State 1 measures the player's distance,
 * state 2 rests at the full approach value, and states 3 and 5 each run a timed ramp. In every
 * frame update sends what step works out, and the DO methods only move the state forward.
 */
#include "game/levels/11_Zoo/L5_ebanismusiccontroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

ENGINE_REGISTER(L5_ebanismusiccontroller)

namespace {
constexpr float kApproach = 15;
constexpr float kApproachDone = 14.98f;
constexpr float kDistanceScale = 1.5f;
} // namespace

void L5_ebanismusiccontroller::Init() {
    MakeKey("_ebmuz2_.json");
    state = 1;
    engine::GameObject* boy = engine::findWithTag("Player");
    player = boy ? &boy->transform() : nullptr;
}

void L5_ebanismusiccontroller::Save() { WriteRecord(filePath, CheckpointParams{state}); }

void L5_ebanismusiccontroller::Load() {
    CheckpointParams p;
    if (!ReadRecord(filePath, p)) return;
    state = p.state;
    lrp1.Reset();
    lrp2.Reset();
    // step has no case for state 2, so its value is set here; the other states are worked out by
    // step(0) without advancing a ramp.
    if (state == 2) progress = kApproach;
    if (state == 2 || step(0)) Send("PROGRESS", progress);
}

bool L5_ebanismusiccontroller::step(float dt) {
    if (state == 1) {
        const engine::Transform* boy = player.get();
        if (!boy) return false;
        // A player 15 units to the left gives d = 10 and progress 5; one to the right gives a
        // negative d and the full 15.
        const float d = (transform().position().x - boy->position().x) / kDistanceScale;
        progress = d < 0 ? kApproach : kApproach - std::min(d, kApproach);
        // Within 0.03 units the approach counts as done and stays so if the player walks back;
        // this last 15 is still sent.
        if (progress > kApproachDone) {
            state = 2;
            progress = kApproach;
        }
        return true;
    }
    if (state == 3) {
        lrp1.IsZero = false;
        progress = 15 + 20 * lrp1.GetNext(dt);
        return true;
    }
    if (state == 5) {
        lrp2.IsZero = false;
        progress = 65 + 20 * lrp2.GetNext(dt);
        return true;
    }
    return false;
}

void L5_ebanismusiccontroller::update() {
    if (step(engine::Time::deltaTime())) Send("PROGRESS", progress);
}

void L5_ebanismusiccontroller::DOSTRAUS() {
    // A late call cannot pull the music back from state 5, nor restart a ramp already under way.
    if (state <= 2) state = 3;
}

void L5_ebanismusiccontroller::DOSLON() {
    if (state <= 4) state = 5;
}
