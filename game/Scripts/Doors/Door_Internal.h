#pragma once
// A door inside a room: used with its key (or none needed) it plays its own opening animation and
// switches its blocker off, and the boy stays where he is; a level script may force it open. It opens
// once and is not saved: after a reload it is closed again.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>

namespace engine::anim {
class SkeletonAnimation;
}

namespace Veskal {

class SoundManager;

class Door_Internal : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(Door_Internal, LevelObject)

    // Play _sfx instead of "door_open".
    bool useSound = false;
    AudioEvent _sfx;
    // Blocks the passage while closed.
    engine::Ref<engine::Transform> blocker;
    // The one on the child "Visual" when data leaves it empty.
    engine::Ref<engine::anim::SkeletonAnimation> skelAnim;
    int layer = 0;
    bool isDamaged = false;
    bool canBeOpened = true;
    bool playOpenSound = true;
    std::string keyName;
    engine::Ref<SoundManager> soundManager;
    bool ready = true;
    bool open = false;
    std::string AnimName = "Door_open_green";
    // Readiness goes 3.2 s after opening instead of at once, and the locked sound is not played.
    bool fag = false;
    ENGINE_FIELDS(useSound, _sfx, blocker, skelAnim, layer, isDamaged, canBeOpened, playOpenSound, keyName,
                  ready, AnimName, fag)

    const std::string& KeyName() const { return keyName; }
    void KeyName(std::string k) { keyName = std::move(k); }

    // The opening animation waits on its first frame.
    void start() override;
    void Init() override;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Holds the boy 1 s for the gesture whatever follows, then opens, says it is damaged, or asks for
    // the key; an open door ignores him.
    void InteractWith(ICharacterController* character) override;
    // Opens unconditionally, sound included, each time it is called.
    void forceOpen();

private:
    // The animation runs, the door counts as open and the blocker goes.
    void Open();
};

} // namespace Veskal
