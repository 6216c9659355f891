#pragma once
// The lamp: a press switches it at once (through the game manager) and, held for `delay` seconds of
// real time, asks once for a time jump. The button's animator plays the held look ("TurnAnim") from
// 0.125 s of game time into the press until the jump or the release. Its image shows while the boy
// owns the lamp.

#include "game/Porting/Scripts/Input/TouchButton.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Image;
}

namespace Porting {

class LampButton : public TouchButton {
    ENGINE_COMPONENT(LampButton, TouchButton)

    float delay = 1;
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::anim::Animator> anim;
    // Real time of the press still waiting for its jump; -1 when idle.
    float timeStart = -1;
    bool pressStarted = false;
    ENGINE_FIELDS(delay, img, anim)

    void onPointerDown(engine::ui::PointerEvent& e) override;
    void onPointerUp(engine::ui::PointerEvent& e) override;
    void update() override;
    void onDisable() override;

private:
    void Release();
    void TurnAnim(bool on);
};

} // namespace Porting
