#pragma once
// An item the boy can pick up, carry, throw, drop and that level scripts consume. It lies in the level
// (ready, its body dynamic), is held (not ready, kinematic, in the hand on layer 11, untagged) or is
// consumed (parked at (-1000, 0, 0), not ready, kinematic); its state belongs to the checkpoint.

#include "engine/core/Math.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/Player/InteractCallback.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>
#include <string_view>

namespace Veskal {

class ICharacterController;

class Collectable : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(Collectable, LevelObject)

    struct CollectableParams {
        ENGINE_RECORD(CollectableParams)
        engine::Vector3 position;
        engine::Quaternion rotation;
        std::string key;
        bool ready = true;
        int layer = 5;
        bool throwable = true;
        // The item's parent is named "Throw Manager": it is in the hand.
        bool playerparent = false;
        bool nullparent = false;
        bool isKinematic = false;
        ENGINE_FIELDS(position, rotation, key, ready, layer, throwable, playerparent, nullparent, isKinematic)
    };

    int layer = 5;
    // The item's identity, tested by level scripts ("fuse", "Battery", ...).
    std::string key;
    bool throwable = true;
    AudioEvent pickUp{"event:/SFX/Pick/pick_key"};
    AudioEvent fallDown{"event:/SFX/Pick/fall"};
    // Identity of the placed item; made from key, name and position when data leaves it empty.
    std::string hash;
    // Asked before a pick-up; the last answer counts.
    InteractCallback onInteract;
    // Lying and available (false while held or consumed).
    bool ready = true;
    // The checkpoint key.
    std::string filePath;
    ENGINE_FIELDS(layer, key, throwable, pickUp, fallDown, hash, ready)

    const std::string& Key() const { return key; }
    void Key(std::string k) { key = std::move(k); }
    bool Throwable() const { return throwable; }
    void Throwable(bool t) { throwable = t; }

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Unless the subscribers say no, plays the pick-up sound and asks the character to pick it up.
    void InteractWith(ICharacterController* charController) override;
    // The answer of the subscribers (true when there are none).
    bool AskSubscribers(ICharacterController* charController);

    void Init() override;
    void Save() override;
    void Load() override;
    void onCollisionEnter(const engine::physics::Collision2D& collision) override;
    void onDestroy() override;

    // The identity hash of an item: key, "-", name and y * 0.0425 + x * 1000 in the 15-digit general
    // format ("." always), hashed.
    static std::string IdentityHash(std::string_view key, std::string_view name, float x, float y);
};

} // namespace Veskal
