/*
 * Waits for a SoundManager, looking again each frame, then starts the level's ambience once.
 */
#include "game/levels/2_Field/L2_amb_main.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/SoundManager.h"

namespace Veskal {

ENGINE_REGISTER(L2_amb_main)

void L2_amb_main::awake() { audioEvent.setOwner(*this); }

void L2_amb_main::update() {
    // Once sm is found this returns early, so the event is not started again.
    if (sm) return;
    sm = engine::findObjectOfType<SoundManager>();
    if (!sm) return;
    audioEvent.Init();
    audioEvent.Play();
}

void L2_amb_main::SetParam(float p) { audioEvent.SetParameter("house", p); }

} // namespace Veskal
