/*
 * The report methods set a stage or turn a ramp's direction, and update advances the running ramps
 * and sends what they yield. Save keeps values and directions; Load rebuilds the ramps from the
 * directions.
 */
#include "game/levels/6_Clinic/L6_ebanismusiccontroller.h"

#include "engine/core/Time.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/_Music/Music_Controller.h"

ENGINE_REGISTER(L6_ebanismusiccontroller)

namespace {
constexpr float kCsTurn = 0.99f;
}

void L6_ebanismusiccontroller::Init() {
    MakeKey("_ebmuz_.json");
    if (Veskal::Collectable* c = col.get()) c->onInteract.add(this, &L6_ebanismusiccontroller::reportKey);
}

void L6_ebanismusiccontroller::update() {
    const float dt = engine::Time::deltaTime();
    if (!lrp1.Ended()) {
        DED = lrp1.GetNext(dt);
        Send("DED", DED);
    }
    // The ramp rests only when it heads to 0 and has got there, so the way back down is still
    // sent.
    if (!(lrp2.IsZero && lrp2.value <= 0)) {
        const float v = lrp2.GetNext(dt);
        CS = v * 100;
        Send("CS", CS);
        // Past 0.99 the ramp turns itself round, so CS falls again without another report.
        if (v > kCsTurn && !lrp2.IsZero) lrp2.IsZero = true;
    }
    if (!lrp3.IsZero && lrp3.value < 1) {
        VG = lrp3.GetNext(dt) + 1;
        Send("VG", VG);
    }
}

void L6_ebanismusiccontroller::Save() {
    WriteRecord(filePath, CheckpointParams{OS, DED, VG, CS, lrp1.IsZero, lrp2.IsZero, lrp3.IsZero});
}

void L6_ebanismusiccontroller::Load() {
    CheckpointParams p;
    if (!ReadRecord(filePath, p)) return;
    OS = p.OS;
    lrp1.IsZero = p.lrp1;
    lrp2.IsZero = p.lrp2;
    lrp3.IsZero = p.lrp3;
    // Snapping comes after the directions are set, since they decide the end each ramp lands on.
    lrp1.Snap();
    lrp2.Snap();
    lrp3.Snap();
    DED = lrp1.value;
    CS = lrp2.value * 100;
    // An idle VG ramp holds no value of its own: the saved one stands.
    VG = lrp3.IsZero ? p.VG : lrp3.value + 1;
    Send("OS", OS);
    Send("DED", DED);
    Send("VG", VG);
    Send("CS", CS);
}

void L6_ebanismusiccontroller::reportBees() {
    // Bees after the key must not pull OS back from 2 to 1.
    if (OS >= 1) return;
    OS = 1;
    Send("OS", OS);
}

bool L6_ebanismusiccontroller::reportKey(Veskal::ICharacterController*) {
    OS = 2;
    Send("OS", OS);
    return true;
}

void L6_ebanismusiccontroller::reportDed() {
    if (DED < 1) lrp1.IsZero = false;
}

void L6_ebanismusiccontroller::reportEndDed() { lrp1.IsZero = true; }

void L6_ebanismusiccontroller::reportVG() {
    // VG jumps to 1 first; the ramp from 0 to 1 is then added to it.
    VG = 1;
    Send("VG", VG);
    lrp3.IsZero = false;
}

void L6_ebanismusiccontroller::reportCutscene() { lrp2.IsZero = false; }
