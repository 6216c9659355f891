/*
 * Ties an item to its checkpoint record and to the hand that carries it. Init must run first,
 * since it builds the key that Save and Load use. Interaction asks the subscribers, then leaves
 * the actual pick-up to the character; Load instead puts a carried item back through the
 * CollectableManager directly.
 */
#include "game/Scripts/Player/Collectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/io/NumberText.h"
#include "engine/physics/Body2D.h"
#include "game/Scripts/Interfaces/ICharacterController.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(Collectable)

namespace {

constexpr const char* FallDownDefault = "event:/SFX/Pick/fall";

} // namespace

// For key "fuse", name "Lamp", x = 1.5 and y = 2 the number is 0.085 + 1500, so the text hashed is
// "fuse-Lamp1500.085". Changing the arithmetic or the format changes the keys of existing records.
std::string Collectable::IdentityHash(std::string_view key, std::string_view name, float x, float y) {
    // The mixed precision is part of the identity: y widened then scaled in double, x scaled in float.
    double d = static_cast<double>(y) * 0.0425 + static_cast<double>(x * 1000.0f);
    return AppSettings::GetHashString(std::string(key) + "-" + std::string(name) +
                                      engine::io::formatGeneral15(d));
}

bool Collectable::AskSubscribers(ICharacterController* charController) {
    return onInteract.invoke(charController);
}

void Collectable::InteractWith(ICharacterController* charController) {
    if (!AskSubscribers(charController)) return;
    pickUp.Play();
    if (charController) charController->PerformActionOnTarget("pickUp", &gameObject(), nullptr);
}

void Collectable::Init() {
    // The position enters the hash only once, so the key stays the same after the item is carried
    // elsewhere. Items equal in key, name and position share a record unless data gives them
    // different hashes.
    if (hash.empty()) {
        engine::Vector3 p = transform().position();
        hash = IdentityHash(key, name(), p.x, p.y);
    }
    // A path too short to name an event is the editor's empty default.
    if (fallDown.eventRef.size() <= 4) fallDown.eventRef = FallDownDefault;
    for (AudioEvent* ev : {&pickUp, &fallDown}) {
        ev->setOwner(*this);
        ev->Init(transform());
    }
    engine::Scene* s = gameObject().scene();
    filePath = AppSettings::Key((s ? s->name() : std::string()) + "_collect_" + hash + ".json");
}

void Collectable::Save() {
    CollectableParams p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.key = key;
    p.ready = ready;
    p.layer = layer;
    p.throwable = throwable;
    engine::Transform* parent = transform().parent();
    p.playerparent = parent && parent->gameObject().name() == "Throw Manager";
    p.nullparent = !parent;
    auto* body = gameObject().getComponent<engine::physics::Body2D>();
    p.isKinematic = body && body->isKinematic();
    WriteRecord(filePath, p);
}

void Collectable::Load() {
    CollectableParams p;
    if (!ReadRecord(filePath, p)) return;
    // A hand that holds the item at the load lets go of it unless the record puts it back there.
    engine::GameObject* boy = engine::findWithTag("Player");
    ICharacterController* player = boy ? boy->getComponent<ICharacterController>() : nullptr;
    auto* pc = dynamic_cast<PlayerController*>(player);
    CollectableManager* hand = pc ? pc->collectableManager.get() : nullptr;
    if (!hand) hand = engine::findObjectOfType<CollectableManager>(true);
    // Clears only the hand's reference, without DropItem, because the record restores body and
    // ready state below. If the reference stayed, lateUpdate would go on turning and scaling an
    // item that now lies in the level.
    if (hand && hand->Item() == &gameObject()) hand->Item(nullptr);
    transform().setPosition(p.position);
    transform().setRotation(p.rotation);
    key = p.key;
    layer = p.layer;
    ready = p.ready;
    throwable = p.throwable;
    if (auto* body = gameObject().getComponent<engine::physics::Body2D>()) body->setKinematic(p.isKinematic);
    if (p.nullparent) transform().setParent(nullptr);
    if (p.playerparent) {
        // Replays what subscribers do at a pick-up, such as CollectableLayerChanger moving the
        // picture to the front. The answer is ignored because the item was already in the hand
        // when saved.
        onInteract.invoke(player);
        if (hand) hand->pickUp(&gameObject());
    }
}

void Collectable::onCollisionEnter(const engine::physics::Collision2D&) {
    // Further impacts during the sound do not restart it, so a bouncing item does not stutter.
    if (!fallDown.IsPlaying()) fallDown.Play();
}

void Collectable::onDestroy() { pickUp.Release(); }

} // namespace Veskal
