/*
 * Keeps two stage values for the base's music. The numbered reports only choose a target, which
 * update approaches at a fixed rate, while reportCutscene runs a routine that holds mbos at 1 for
 * a while.
 */
#include "game/levels/14_MilitaryBase/l14_emuz.h"

#include "engine/core/Time.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"

#include <algorithm>

ENGINE_REGISTER(l14_emuz)

namespace {
constexpr float kMbRate = 10;
constexpr double kCutsceneSeconds = 5;
} // namespace

void l14_emuz::Init() {
    MakeKey("_ebmuz_.json");
    if (Veskal::MultiAudioEventEmitter* d = mf.get()) d->onStartSpecificTrack.add(this, &l14_emuz::report3);
}

void l14_emuz::Save() { WriteRecord(filePath, CheckpointParams{mbos, mb}); }

void l14_emuz::Load() {
    CheckpointParams p;
    // A restored mbos of 1 would have no running routine to bring it back to 0.
    if (ReadRecord(filePath, p)) mb = p.mb;
}

void l14_emuz::update() {
    // mb only climbs: with mb at 80, a target of 50 leaves it where it is.
    if (mb < target) mb = std::min(target, mb + kMbRate * engine::Time::deltaTime());
}

void l14_emuz::report1() { target = 50; }

void l14_emuz::report2() { target = 80; }

void l14_emuz::report3(int) { target = 100; }

void l14_emuz::reportCutscene() {
    // The running 5 s would otherwise end this report's early.
    stopRoutine(cutscene_);
    // The handle is kept so that the next report can stop this routine.
    cutscene_ = startRoutine(CutsceneRoutine());
}

engine::Routine l14_emuz::CutsceneRoutine() {
    mbos = 1;
    co_await engine::wait::seconds(kCutsceneSeconds);
    mbos = 0;
}
