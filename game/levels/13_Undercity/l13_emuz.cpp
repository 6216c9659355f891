/*
 * Moves two music parameters toward what the level's events ask for. The report methods send
 * nothing themselves: they raise target or set the volume ramp going, and update then advances and
 * sends the values frame by frame.
 */
#include "game/levels/13_Undercity/l13_emuz.h"

#include "engine/core/Time.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"

#include <algorithm>

ENGINE_REGISTER(l13_emuz)

namespace {
constexpr float kUcRate = 2;
constexpr float kVolumeTop = 0.99f;
} // namespace

void l13_emuz::Init() {
    MakeKey("_ebmuz_.json");
    if (Veskal::MultiAudioEventEmitter* d = mf.get()) d->onStartSpecificTrack.add(this, &l13_emuz::reportXZ);
}

void l13_emuz::Save() { WriteRecord(filePath, CheckpointParams{volume, uc}); }

void l13_emuz::Load() {
    CheckpointParams p;
    if (!ReadRecord(filePath, p)) return;
    volume = p.volume;
    uc = p.uc;
    // The ramp works in fractions, so a saved volume of 40 resumes at 0.4; a saved 0 leaves it
    // waiting for the elevator.
    lrp1.Set(volume / 100);
    lrp1.IsZero = volume <= 0;
    Send("VOLUME", volume);
    Send("UC", uc);
}

void l13_emuz::update() {
    const float dt = engine::Time::deltaTime();
    if (uc < target) {
        // The min keeps a long frame from overshooting the stage.
        uc = std::min(target, uc + kUcRate * dt);
        Send("UC", uc);
    }
    if (!lrp1.IsZero) {
        const float v = lrp1.GetNext(dt);
        // From 0.99 up nothing is sent, and volume keeps its last value below 99.
        if (v < kVolumeTop) {
            volume = v * 100;
            Send("VOLUME", volume);
        }
    }
}

void l13_emuz::reportXZ(int n) {
    if (n == 0 && uc < 1) target = 1;
}

void l13_emuz::reportMovable() {
    // The next stage counts from the current uc: at 1 the target is 2, but in mid-climb at 1.5 it
    // is 2.5.
    if (uc < 3.5f) target = uc + 1;
}

void l13_emuz::reportMecha() {
    if (uc < 4.5f) target = 5;
}

void l13_emuz::reportElevator() {
    if (volume < 100) lrp1.IsZero = false;
}
