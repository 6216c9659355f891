/*
 * The reports move one shared progress value, sent as "BANK". All steps up go through raise, which
 * refuses to go back, while reportDefuse is the one step down during play.
 */
#include "game/levels/8_Bank/L8_ebanismusiccontroller.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/_Music/Music_Controller.h"

ENGINE_REGISTER(L8_ebanismusiccontroller)

namespace {
constexpr double kBombSeconds = 15;
}

void L8_ebanismusiccontroller::Init() { MakeKey("_ebmuz_.json"); }

void L8_ebanismusiccontroller::Save() { WriteRecord(filePath, CheckpointParams{playing, progress}); }

void L8_ebanismusiccontroller::Load() {
    CheckpointParams p;
    if (!ReadRecord(filePath, p)) return;
    // Reporting the intro again restarts the track and sets playing, so the next save keeps it
    // too.
    if (p.playing) reportIntroCutscene();
    progress = p.progress;
    Send("BANK", progress);
}

void L8_ebanismusiccontroller::onTriggerEnter(engine::physics::Collider2D& other) {
    if (other.gameObject().tag() == "Player") reportInvisibleWall();
}

void L8_ebanismusiccontroller::raise(float below, float to) {
    // The limits lie halfway between stages: the egg's 1.5 lifts 0 or 1 to 2 but leaves 3 alone.
    // Stages may be skipped.
    if (progress >= below) return;
    progress = to;
    Send("BANK", progress);
}

void L8_ebanismusiccontroller::reportInvisibleWall() { raise(0.5f, 1); }

void L8_ebanismusiccontroller::reportPickEgg() { raise(1.5f, 2); }

void L8_ebanismusiccontroller::reportPuff() { raise(2.5f, 3); }

void L8_ebanismusiccontroller::reportBomb() {
    // raise would refuse a repeat by itself, but this return also keeps a second countdown from
    // starting.
    if (progress >= 3.5f) return;
    raise(3.5f, 4);
    startRoutine(DefuseLater());
}

engine::Routine L8_ebanismusiccontroller::DefuseLater() {
    co_await engine::wait::seconds(kBombSeconds);
    reportDefuse();
}

void L8_ebanismusiccontroller::reportDefuse() {
    // Only stage 4 falls back, so a repeated call changes nothing.
    if (progress <= 3.5f) return;
    progress = 3;
    Send("BANK", progress);
}

void L8_ebanismusiccontroller::reportIntroCutscene() {
    playing = true;
    if (Veskal::Music_Controller* mc = Music()) mc->PlayTrack(track);
}
