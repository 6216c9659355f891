/*
 * Stages the level's intro and gives the player back afterwards. Init hides and holds the boy,
 * subscribes to the closing dialogue and starts the two skeletons; shortly after, PlayDialogue
 * starts the lines. Control returns through stopped, called either by the end of mf or directly by
 * PlayDialogue when mf is not playing. The flag listening_ keeps the subscription single and tells
 * stopped whether to remove it.
 */
#include "game/levels/2_Field/L2_Start.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/world/Barrel.h"

ENGINE_REGISTER(L2_Start)

using Veskal::BaseAnimationControllerSkeleton;

namespace {

void PlayOnce(engine::anim::SkeletonAnimation* skel, const char* animation) {
    // A missing skeleton, or one without a state, is passed over.
    if (engine::anim::AnimationState* state = skel ? skel->state() : nullptr)
        state->setAnimation(0, animation, false);
}

void SetHand(Veskal::PlayerController& boy, bool active) {
    if (Veskal::CollectableManager* hand = boy.collectableManager.get()) hand->gameObject().setActive(active);
}

} // namespace

void L2_Start::Init() {
    engine::GameObject* player = engine::findWithTag("Player");
    pc = player ? player->getComponent<Veskal::PlayerController>() : nullptr;
    if (Veskal::PlayerController* boy = pc.get()) {
        boy->SetDir(Veskal::Direction::Right);
        boy->SetAnim("idle");
        // Holds the boy without attaching him to anything; SetFree in stopped ends this.
        boy->SetSlave(nullptr);
        if (BaseAnimationControllerSkeleton* front = boy->animFront.get()) front->SetVisible(false);
        boy->setLamp(false);
        SetHand(*boy, false);
    } else {
        // The rest of Init still runs, and stopped copes with a missing player too.
        engine::Log::warning("[L2_Start] no player (tag \"Player\") to take over; the intro plays alone.");
    }
    // The flag keeps a second Init from subscribing twice.
    if (Veskal::MultiAudioEventEmitter* end = mf.get(); end && !listening_) {
        end->onStoppedPlaying.add(this, &L2_Start::stopped);
        listening_ = true;
    }
    PlayOnce(_shuttle.get(), "animation");
    PlayOnce(_chartle.get(), "out2");
    Veskal::Coroutines::DoAfterTime(this, 0.02f, [this] { PlayDialogue(); });
}

void L2_Start::PlayDialogue() {
    // The dialogue's own "played" mark goes into its checkpoint record: a reload whose checkpoint came
    // after the intro finds it set, the lines are not heard again, and the boy goes on where he was saved.
    Veskal::MultiAudioEventEmitter* lines = blabla.get();
    // Lines that are running or were already heard are not started again.
    if (lines && !lines->isPlaying && !lines->wasPlayed) {
        lines->wasPlayed = true;
        lines->Play();
    }
    Veskal::MultiAudioEventEmitter* end = mf.get();
    // If mf is not playing, no end event will come to free the boy, so the intro is closed here.
    if (!end || !end->isPlaying) stopped();
}

void L2_Start::stopped() {
    // Unsubscribing keeps a later playing of mf from freeing the boy again in the middle of
    // something else. The flag is false when mf was never set.
    if (listening_) {
        if (Veskal::MultiAudioEventEmitter* end = mf.get())
            end->onStoppedPlaying.remove(this, &L2_Start::stopped);
        listening_ = false;
    }
    if (engine::GameObject* figure = character.get()) figure->setActive(false);
    Veskal::PlayerController* boy = pc.get();
    // The figure is hidden even without a player; the steps below need him.
    if (!boy) return;
    if (BaseAnimationControllerSkeleton* front = boy->animFront.get()) {
        front->SetVisible(true);
        Veskal::Barrel::ShowPose(*front, "idle_nolamp", false);
    }
    // Undoes the hiding done in Init before control goes back to him.
    SetHand(*boy, true);
    boy->SetFree();
}
