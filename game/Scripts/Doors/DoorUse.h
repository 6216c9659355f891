#pragma once
// What the doors, the lever door and the fuse box ask alike: the player behind a character, whether he
// holds an item of a key, the scene's sounds by name, the consumption of an inserted item.

#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
namespace physics {
class Collider2D;
}
} // namespace engine

namespace Veskal {

class CamManager;
class ICharacterController;
class PlayerController;
class SoundManager;

class DoorUse {
public:
    // The character when it is the player, else null.
    static PlayerController* Player(ICharacterController* character);
    // The boy holds an item whose Collectable key is `key`.
    static bool HoldsKey(const PlayerController& boy, std::string_view key);
    // The key test of the doors: no key needed, or the boy holds an item keyed `keyName`.
    static bool KeyPasses(const PlayerController& boy, std::string_view keyName) {
        return keyName.empty() || HoldsKey(boy, keyName);
    }
    // Plays a global sound of the scene, looking the sound manager up into `sm` when not yet known.
    static void Play(engine::Ref<SoundManager>& sm, const std::string& name);
    // Consumes `item` only while the boy's hand still holds it: a delayed consumption must not take
    // whatever he picked up meanwhile.
    static void ConsumeIfHeld(PlayerController* boy, engine::GameObject* item);
    // The object a collider moves with: the one that carries its body, else its own.
    static engine::GameObject& Carrier(engine::physics::Collider2D& collider);
    // The door transition whose action places the boy at `to`; at once without a camera rig.
    static void PlaceThroughDoor(CamManager* cam, PlayerController& boy, engine::Transform* to);
};

} // namespace Veskal
