/*
 * Follows one press of the lamp button on two clocks: a delayed callback starts the held look,
 * while update compares real time with the delay for the jump. pressStarted guards the first and
 * timeStart the second, and Release resets both.
 */
#include "game/Porting/Scripts/Input/LampButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Porting {

ENGINE_REGISTER(LampButton)

namespace {
constexpr float TurnAnimDelay = 0.125f;
}

void LampButton::onPointerDown(engine::ui::PointerEvent&) {
    pressStarted = true;
    // The flag is checked again when the callback runs: after a tap released at 0.05 s it is false
    // at 0.125 s, so the held look does not start.
    Veskal::Coroutines::DoAfterTime(this, TurnAnimDelay, [this] {
        if (pressStarted) TurnAnim(true);
    });
    engine::Log::info("LighterButton clicked");
    timeStart = engine::Time::realtimeSinceStartup();
    if (Veskal::GameManager* gm = Manager()) gm->TurnLamp();
}

void LampButton::onPointerUp(engine::ui::PointerEvent&) {
    Release();
    engine::Log::info("LighterButton Released");
}

// Hidden by the pause while held, the button would otherwise jump on the first frame after it.
void LampButton::onDisable() { Release(); }

void LampButton::Release() {
    pressStarted = false;
    TurnAnim(false);
    timeStart = -1;
}

void LampButton::update() {
    Veskal::GameManager* gm = Manager();
    if (engine::ui::Image* image = img.get()) {
        const Veskal::PlayerController* pc = gm ? gm->PC() : nullptr;
        // Without a game manager or a player the image is hidden too.
        image->setEnabled(pc && pc->lampAvailable);
    }
    // With delay 1 and a press at 10.0 s, a frame at 11.0 s still waits; the first frame after
    // that jumps.
    if (timeStart == -1 || engine::Time::realtimeSinceStartup() - timeStart <= delay) return;
    TurnAnim(false);
    engine::Log::info("Lighter Teleport");
    if (gm) gm->TeleportLamp();
    // Back to idle, or a button still held would ask for a jump on every later frame.
    timeStart = -1;
}

void LampButton::TurnAnim(bool on) {
    if (engine::anim::Animator* a = anim.get()) a->setBool("TurnAnim", on);
}

} // namespace Porting
