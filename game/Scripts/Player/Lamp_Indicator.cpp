/*
 * Sets the alpha of the glow sprite each frame. The base opacity is zero, a ramp or a sine blink,
 * depending on visibility, on where the boy is and on how long his stay still lasts. A nolamp
 * animation then overrides it with zero, and without a real animation on track 0 the alpha stays
 * as it was.
 */
#include "game/Scripts/Player/Lamp_Indicator.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Animation/SkeletonFollower.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER(Lamp_Indicator)

namespace {
// Radians of game time per second of the blink.
constexpr float BlinkRate = 14;
// Seconds left of a stay below which the glow ramps to full instead of blinking.
constexpr float LastSecond = 1;
} // namespace

void Lamp_Indicator::start() {
    // The follower's other listeners are dropped: the glow is the one thing its visibility drives.
    if (Veskal::SkeletonFollower* f = sanim.get()) {
        f->onVisChange.clear();
        f->onVisChange.add(this, &Lamp_Indicator::OnVisChange);
    }
}

void Lamp_Indicator::OnVisChange(bool visible) {
    if (!visible) SetOpacity(0);
}

void Lamp_Indicator::update() {
    engine::render::SpriteRenderer* glow = spr.get();
    engine::anim::SkeletonAnimation* anim = skelanim.get();
    if (!gm || !glow || !skel || !pc || !anim) return;
    // Asked before the track check, so a running ramp advances even in frames whose result is then
    // discarded.
    float a = Opacity(glow->color().a);
    const engine::anim::TrackEntry* entry = anim->state() ? anim->state()->current(0) : nullptr;
    if (!entry || entry->isEmptyAnimation()) return;
    if (entry->animationName().find("nolamp") != std::string::npos) a = 0;
    SetOpacity(a);
}

float Lamp_Indicator::Opacity(float current) {
    const Veskal::GameManager& g = *gm.get();
    const Veskal::PlayerController& p = *pc.get();
    if (!skel->isVisible() || !p.lampAvailable) return 0;
    const float dt = engine::Time::deltaTime();
    if (g.InPresent() || p.Position().y >= 0) {
        lrp.IsZero = !g.canTeleport;
        return lrp.GetNext(dt);
    }
    if (g.FallbackPaused()) {
        lrp.IsZero = true;
        return lrp.GetNext(dt);
    }
    const float left = g.teleportBackTimer.RemainingTime();
    if (left < LastSecond) {
        // The ramp is handed the alpha now on screen, so it takes over from wherever the blink
        // stood.
        lrp.Set(current);
        lrp.IsZero = false;
        return lrp.GetNext(dt);
    }
    // Shifts the sine from -1..1 to 0..1; at 14 radians per second one blink lasts about 0.45 s.
    const float wave = (std::sin(BlinkRate * engine::Time::time()) + 1) / 2;
    return wave * BlinkStrength(g.teleportBackTime, left);
}

float Lamp_Indicator::BlinkStrength(float stay, float left) {
    // Also keeps the divisor below above zero. With a stay of 5 and 3 seconds left, r is 2 / 4 =
    // 0.5 and the strength 0.0625; with 1 second left it is 1.
    if (stay <= LastSecond) return 1;
    const float r = std::clamp((stay - left) / (stay - LastSecond), 0.0f, 1.0f);
    return r * r * r * r;
}

void Lamp_Indicator::SetOpacity(float a) {
    engine::render::SpriteRenderer* glow = spr.get();
    if (!glow) return;
    engine::Color c = glow->color();
    c.a = a;
    glow->setColor(c);
}
