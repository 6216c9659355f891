/*
 * Stateless helpers shared by the doors: they take the boy, the collider or the sound reference
 * from the caller and keep nothing themselves.
 */
#include "game/Scripts/Doors/DoorUse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

PlayerController* DoorUse::Player(ICharacterController* character) {
    // The cast gives null for another kind of character and for a null one, so callers test the
    // result.
    return dynamic_cast<PlayerController*>(character);
}

bool DoorUse::HoldsKey(const PlayerController& boy, std::string_view key) {
    CollectableManager* hand = boy.collectableManager.get();
    Collectable* held = hand ? hand->HeldCollectable() : nullptr;
    return held && held->Key() == key;
}

void DoorUse::Play(engine::Ref<SoundManager>& sm, const std::string& name) {
    // The lookup result is stored in the caller's own reference, so its later sounds skip the
    // scene search.
    if (!sm) sm = engine::findObjectOfType<SoundManager>();
    if (SoundManager* s = sm.get()) s->PlayGlobalSound(name);
}

void DoorUse::ConsumeIfHeld(PlayerController* boy, engine::GameObject* item) {
    CollectableManager* hand = boy ? boy->collectableManager.get() : nullptr;
    if (hand && item && hand->Item() == item) hand->DeleteItem();
}

engine::GameObject& DoorUse::Carrier(engine::physics::Collider2D& collider) {
    // A collider may sit on a child object, while components such as the player controller are
    // looked for on the object with the body.
    engine::physics::Body2D* body = collider.attachedBody();
    return body ? body->gameObject() : collider.gameObject();
}

void DoorUse::PlaceThroughDoor(CamManager* cam, PlayerController& boy, engine::Transform* to) {
    engine::Ref<PlayerController> b = &boy;
    engine::Ref<engine::Transform> target = to;
    auto place = [b, target] {
        // The transition decides when this runs, so both references are tested here and not when
        // the passage is requested.
        if (b && target) b->SetPosition(target->position());
    };
    if (cam)
        cam->MoveThrowDoor(place);
    else
        place();
}

} // namespace Veskal
