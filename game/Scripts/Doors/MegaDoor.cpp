/*
 * The boy's held lever is moved from his hand onto this object, and the door's animator starts
 * opening. InteractWith does the hand-over once and sets the state; lateUpdate then turns the
 * lever until the timer clears `isOpening`, and afterwards applies the opened state.
 */
#include "game/Scripts/Doors/MegaDoor.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(MegaDoor)

void MegaDoor::Init() {
    doorEvent.Init(transform());
    putMetalEvent.Init(transform());
    collectableManager = engine::findObjectOfType<CollectableManager>();
}

void MegaDoor::InteractWith(ICharacterController* character) {
    PlayerController* boy = DoorUse::Player(character);
    // Holding the key implies that he has a collectable manager, so `hand` needs no null test
    // below.
    if (!boy || !DoorUse::HoldsKey(*boy, "lever")) return;
    CollectableManager* hand = boy->collectableManager.get();
    // Taken before DropItem, because the steps after the drop still work on this item.
    engine::GameObject* item = hand->Item();
    ready = false;
    doorEvent.Play();
    if (engine::anim::Animator* a = animator.get()) a->setBool("Opened", true);
    lever = item;
    hand->DropItem();
    if (auto* body = item->getComponent<engine::physics::Body2D>()) {
        // A kinematic body at rest neither falls nor drifts, so the lever stays where it is
        // attached.
        body->setKinematic(true);
        body->setVelocity({0, 0});
    }
    if (Collectable* c = item->getComponent<Collectable>()) c->Ready(false);
    item->transform().setParent(&transform(), false);
    item->transform().setLocalPosition({0, 0, 0});
    item->setTag("Untagged");
    item->setLayer(12);
    putMetalEvent.Play();
    // Set in the same call as `lever`, so lateUpdate cannot take the door for opened before the
    // turning has begun.
    isOpening = true;
    Coroutines::DoAfterTime(this, upTime, [this] { isOpening = false; });
}

void MegaDoor::lateUpdate() {
    engine::GameObject* l = lever.get();
    if (!l) return;
    if (isOpening) {
        // Scaled by the frame time, so `speed` is a rate per second: 90 over 2 s would add up to
        // 180 at whatever frame rate.
        l->transform().rotate(speed * engine::Time::deltaTime());
        return;
    }
    // `lever` stays set, so this repeats each frame from the end of the opening on.
    if (engine::physics::Collider2D* c = endCollider.get()) c->setEnabled(false);
    if (engine::anim::Animator* a = animator.get()) a->gameObject().setLayer(11);
}

} // namespace Veskal
