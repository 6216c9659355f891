/*
 * Sends a music parameter that tracks the player's position in state 1 and follows a timed ramp in
 * state 3. Both update and Load go through step, which reports whether there is a value to send.
 * DOBEAR makes the one-way change between the two.
 */
#include "game/levels/11_Zoo/l5_ebanismusiccontroller2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

ENGINE_REGISTER(l5_ebanismusiccontroller2)

void l5_ebanismusiccontroller2::Init() {
    MakeKey("_ebmuz_.json");
    state = 1;
    engine::GameObject* boy = engine::findWithTag("Player");
    player = boy ? &boy->transform() : nullptr;
}

void l5_ebanismusiccontroller2::Save() { WriteRecord(filePath, CheckpointParams{state}); }

void l5_ebanismusiccontroller2::Load() {
    CheckpointParams p;
    if (!ReadRecord(filePath, p)) return;
    state = p.state;
    lrp1.Reset();
    // A step of 0 gives the music its value at once without advancing the ramp; in state 1 with no
    // player nothing is sent.
    if (step(0)) Send("PROGRESS2", progress);
}

bool l5_ebanismusiccontroller2::step(float dt) {
    if (state == 1) {
        const engine::Transform* boy = player.get();
        if (!boy) return false;
        const engine::Vector3 here = transform().position(), there = boy->position();
        // A player 4 units to the right gives 20, and 10 or more gives 50; one on the left gives
        // 0.
        progress = there.y < here.y ? 52 : std::clamp((there.x - here.x) * 5, 0.0f, 50.0f);
        return true;
    }
    if (state == 3) {
        lrp1.IsZero = false;
        progress = 52 + 33 * lrp1.GetNext(dt);
        return true;
    }
    return false;
}

void l5_ebanismusiccontroller2::update() {
    if (step(engine::Time::deltaTime())) Send("PROGRESS2", progress);
}

void l5_ebanismusiccontroller2::DOBEAR() {
    // Repeated calls in state 3 change nothing, so the ramp runs on undisturbed.
    if (state <= 2) state = 3;
}
