#pragma once
// The lid over a fuse box: items keyed "fusekey" open it, one by one; once all are in, using the lid
// uses the box behind it. Without a key the boy looks at the lid's close-up until he presses interact.
// Its record holds whether all keys are in and how many are: a checkpoint between two keys keeps the
// first.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace Veskal {

class MiniGame;
class MultiAudioEventEmitter;
class PlayerController;

class MiniGameBlockerStreet : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(MiniGameBlockerStreet, LevelObject)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        // keysEaten equals keysNeeded.
        bool done = false;
        // -1 in a record written without the count.
        int keysEaten = -1;
        ENGINE_FIELDS(done, keysEaten)
    };

    // Said at the first use without a key.
    engine::Ref<MultiAudioEventEmitter> onDoorNoKey;
    bool onnokey = false;
    // Said when all keys are in.
    engine::Ref<MultiAudioEventEmitter> on2keys;
    bool on2k = false;
    // Follows on2keys while the box has no fuse.
    engine::Ref<MultiAudioEventEmitter> onMiniGame;
    int layer = 5;
    bool ready = true;
    engine::Ref<engine::Transform> hidePos;
    // The lid's close-up.
    engine::Ref<engine::Transform> UI;
    int keysNeeded = 0;
    engine::Ref<MiniGame> mg;
    // Read as IsDone; never set.
    bool power = false;
    bool incontact = false;
    bool muteInput = false;
    int keysEaten = 0;
    engine::Ref<PlayerController> pc;
    // Shows an inserted key.
    engine::Ref<engine::GameObject> viskey;
    std::string filePath;
    ENGINE_FIELDS(onDoorNoKey, on2keys, onMiniGame, layer, ready, hidePos, UI, keysNeeded, mg, viskey)

    // Ready again once the box is and all keys are in; a new interact press closes the close-up.
    void update() override;
    void onDestroy() override;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    void InteractWith(ICharacterController* character) override;
    bool IsDone() const { return power; }
    // Frees the boy and closes the close-up; registered on the forced return while he is held.
    void freeme();

    void Init() override;
    void Save() override;
    void Load() override;

private:
    void Hold(PlayerController& boy);
    void ListenForReturn(bool listen);
    bool AllIn() const { return keysEaten >= keysNeeded; }

    bool listening_ = false;
};

} // namespace Veskal
