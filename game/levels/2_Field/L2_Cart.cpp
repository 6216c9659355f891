/*
 * Runs the cart's push from the first use to its release or sinking. InteractWith takes the boy
 * and sends him walking, Arrived attaches him and, after a short delay, sets inContact, which lets
 * update call Push each frame. Push steers the cart and ends in either LetGo or Sink. Both ways
 * pass through LetGo, which frees the boy.
 */
#include "game/levels/2_Field/L2_Cart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/world/Barrel.h"
#include "game/world/RailFollower.h"

ENGINE_REGISTER(L2_Cart)

using Veskal::PlayerController;

namespace {
constexpr int InFrontOfPlayer = 11;
constexpr int BehindPlayer = 12;
} // namespace

void L2_Cart::InteractWith(Veskal::ICharacterController* charController) {
    PlayerController* boy = dynamic_cast<PlayerController*>(charController);
    if (!boy) return;
    engine::Transform* margin = leftMargin.get();
    // This check comes before anything is changed, because a boy held without a place to walk to
    // would never reach Arrived and be freed.
    if (!margin) {
        engine::Log::warning("[L2_Cart] '" + name() + "' has no margin to push from; the boy is not taken.");
        return;
    }
    init = true;
    pc = boy;
    boy->SlaveShadow(true);
    boy->SetSlave(nullptr);
    if (Veskal::GameManager* gm = boy->gameManager.get()) gm->SetLampState(false);
    // The cart refuses further use from here until one second after he lets go.
    ready = false;
    // The walk takes time and the cart may be gone when it ends, so the callback looks it up again
    // through a Ref.
    engine::Ref<L2_Cart> self = this;
    boy->moveTo(margin->position(), [self] {
        if (L2_Cart* cart = self.get()) cart->Arrived();
    });
}

void L2_Cart::Arrived() {
    PlayerController* boy = pc.get();
    if (!boy) return;
    boy->SetSlave(leftMargin.get());
    boy->SetDir(Veskal::Direction::Right);
    if (Veskal::BaseAnimationControllerSkeleton* front = boy->animFront.get())
        Veskal::Barrel::ShowPose(*front, "push_nolamp", false);
    if (engine::GameObject* v = visual.get()) v->setLayer(InFrontOfPlayer);
    // Until this runs, inContact is false and update ignores the stick and the interact button.
    Veskal::Coroutines::DoAfterTime(this, 0.2f, [this] {
        left = true;
        inContact = true;
    });
}

void L2_Cart::update() {
    if (!inContact) return;
    if (PlayerController* boy = pc.get())
        Push(*boy);
    else
        inContact = false;
}

void L2_Cart::Push(PlayerController& boy) {
    Veskal::Barrel::Steer(boy, rf.get(), left, lasttimepush);
    // The limit is tested before the button, so a press in the frame the cart passes it still
    // sinks the cart.
    if (const engine::Transform* mark = limit.get(); mark && transform().position().x > mark->position().x) {
        Sink();
        return;
    }
    const Veskal::InputManager* input = boy.inputManager.get();
    if (!input || !input->isInteracting) return;
    LetGo();
    if (Veskal::RailFollower* rail = rf.get()) rail->Stop();
    // The pause keeps the press that let go from taking hold again at once.
    Veskal::Coroutines::DoAfterTime(this, 1, [this] { ready = true; });
}

void L2_Cart::Sink() {
    if (engine::GameObject* d = drown.get()) d->setActive(true);
    if (Veskal::MultiAudioEventEmitter* sfx = sfxDrown.get()) sfx->Play();
    if (Veskal::RailFollower* rail = rf.get()) rail->Stop();
    // The boy must be freed before the cart's object is switched off below, as he is still
    // attached to its margin.
    LetGo();
    if (engine::GameObject* b = blocker.get()) b->setActive(false);
    gameObject().setActive(false);
}

void L2_Cart::LetGo() {
    if (engine::GameObject* v = visual.get()) v->setLayer(BehindPlayer);
    if (PlayerController* boy = pc.get()) boy->SetFree();
    inContact = false;
}
