/*
 * A squeeze plays the squeak at once; update then waits for it to end before starting the remark.
 */
#include "game/levels/2_Field/L2_bear.h"

ENGINE_REGISTER(L2_bear)

void L2_bear::awake() {
    bear.setOwner(*this);
    dammit.setOwner(*this);
}

void L2_bear::Init() {
    bear.Init(transform());
    dammit.Init(transform());
}

void L2_bear::InteractWith(Veskal::ICharacterController*) {
    if (count >= MaxSqueezes || bear.IsPlaying() || dammit.IsPlaying()) return;
    // Only the squeeze at count 0 arms the remark, so it is played once at most.
    if (count == 0) doLater = true;
    bear.SetParameter("TEDDYBEAR", static_cast<float>(count));
    bear.Play();
    ++count;
}

void L2_bear::update() {
    if (!doLater || bear.IsPlaying()) return;
    doLater = false;
    dammit.Play();
}
