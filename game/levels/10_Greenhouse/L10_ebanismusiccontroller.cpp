/*
 * Turns each greenhouse event into a fixed pair of state and progress, which set stores and sends
 * to the music at once; Load replays the saved pair the same way.
 */
#include "game/levels/10_Greenhouse/L10_ebanismusiccontroller.h"

#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"

ENGINE_REGISTER(L10_ebanismusiccontroller)

namespace {
constexpr int kWatered = 5;
}

void L10_ebanismusiccontroller::Init() {
    MakeKey("_ebmuz_.json");
    state = 0;
    progress = 0;
    watered_ = false;
    if (Veskal::MultiAudioEventEmitter* d = bla1.get())
        d->onStartSpecificTrack.add(this, &L10_ebanismusiccontroller::DoTalk1);
    if (Veskal::MultiAudioEventEmitter* d = bla2.get())
        d->onStartSpecificTrack.add(this, &L10_ebanismusiccontroller::DoTalk2);
}

void L10_ebanismusiccontroller::Save() { WriteRecord(filePath, CheckpointParams{state, progress}); }

void L10_ebanismusiccontroller::Load() {
    CheckpointParams p;
    // Without a record the values from Init stand and nothing is sent.
    if (!ReadRecord(filePath, p)) return;
    set(p.state, p.progress);
    watered_ = state == kWatered;
}

void L10_ebanismusiccontroller::set(int s, float p) {
    state = s;
    progress = p;
    Send("GREENHOUSE", progress);
}

void L10_ebanismusiccontroller::DoTalk1(int) {
    // Only the first talk line moves the music; later ones find state already past 0.
    if (state == 0) set(1, 1);
}

void L10_ebanismusiccontroller::DoTalk2(int n) {
    if (n == 0) set(2, 2);
}

void L10_ebanismusiccontroller::DoTalk3(int) { set(3, 3); }

void L10_ebanismusiccontroller::DontTalk3(int) {
    // This tests watered_ and not state, because DoTalk3 can put state back to 3 after the
    // watering.
    if (!watered_) set(4, 2);
}

void L10_ebanismusiccontroller::DoWaterFlower() {
    set(kWatered, 4);
    watered_ = true;
}
