/*
 * Each doThings call raises param by one, even without a music controller, and sends the new
 * total.
 */
#include "game/levels/13_Undercity/L13_MechMusic.h"

#include "game/Scripts/_Music/Music_Controller.h"

ENGINE_REGISTER(L13_MechMusic)
ENGINE_METHODS(L13_MechMusic, doThings)

namespace {
constexpr int kMechTrack = 6;
}

void L13_MechMusic::doThings() {
    param += 1;
    if (Veskal::Music_Controller* mc = muz.get()) mc->SetParameter(kMechTrack, "MEXA", param);
}
