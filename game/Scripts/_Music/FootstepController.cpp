/*
 * Turns events of a skeleton animation into footstep sounds. Init subscribes OnEvent and prepares
 * stepEvent at this object's transform, and it has to run before steps can sound. For each
 * matching event, OnEvent sets the parameters first and then starts the sound, so that the step
 * plays with its own values.
 */
#include "game/Scripts/_Music/FootstepController.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/_Music/SoundZoneManager.h"

namespace Veskal {

ENGINE_REGISTER(FootstepController)

namespace {
// Steps closer together than this are running steps.
constexpr float kRunInterval = 0.52f;
constexpr float kRun = 2;
constexpr float kWalk = 0;
} // namespace

void FootstepController::Init() {
    engine::render::MeshRenderer* mesh = mes.get();
    engine::anim::SkeletonAnimation* sk =
        mesh ? mesh->gameObject().getComponent<engine::anim::SkeletonAnimation>()
             : getComponentInChildren<engine::anim::SkeletonAnimation>();
    // Comparing with the remembered skeleton keeps a second Init from subscribing again, which
    // could sound each step twice.
    if (sk && sk != skeleton_.get() && sk->state()) {
        sk->state()->onEvent.add(this, &FootstepController::OnEvent);
        skeleton_ = sk;
    } else if (!sk || !sk->state()) {
        engine::Log::warning("[FootstepController] '" + name() + "' finds no skeleton to take steps from.");
    }
    // The owner is named first, so the record already carries it when Init lists the event.
    stepEvent.setOwner(*this);
    stepEvent.Init(transform());
}

bool FootstepController::hidden() const {
    const engine::render::MeshRenderer* mesh = mes.get();
    // Without an assigned mesh the steps are always heard.
    if (!mesh) return false;
    if (!mesh->enabled()) return true;
    const auto* sk = mesh->gameObject().getComponent<engine::anim::SkeletonAnimation>();
    return sk && !sk->renderer.enabled;
}

void FootstepController::OnEvent(engine::anim::TrackEntry&, const engine::anim::EventData& e) {
    if (hidden() || e.name != eventname) return;
    if (useWalkRun) {
        const float now = engine::Time::time();
        // Steps at 1.0 s and 1.4 s are 0.4 s apart and give 2; a next one at 2.0 s is 0.6 s later
        // and gives 0.
        stepEvent.SetParameter("walkrun", now - laststep < kRunInterval ? kRun : kWalk);
        // Hidden steps and other events return earlier, so they do not shorten the measured
        // interval.
        laststep = now;
    }
    if (useSurface) {
        const SoundZoneManager* zones = szone.get();
        stepEvent.SetParameter("surface", zones ? zones->GetSurface() : 0.0f);
    }
    stepEvent.CheckPosition();
    stepEvent.Play(-1);
}

} // namespace Veskal
