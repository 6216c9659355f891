#pragma once
// The fuse box: fuses (items keyed "fuse") go into its sockets, and its panel of tiles is turned until
// every important tile is right; then it is powered for good (tiles frozen, the power-ready object
// shown, the indicator looping, a line). Level scripts read `power`. The boy is held while he inserts a
// fuse or has the panel open, and a forced return from the past frees him.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>
#include <vector>

namespace engine::anim {
class SkeletonAnimation;
}

namespace Veskal {

class MiniGameElement;
class MultiAudioEventEmitter;
class PlayerController;

class MiniGame : public LevelObject, public IInteractable {
    ENGINE_COMPONENT(MiniGame, LevelObject)

    struct CheckpointParams {
        ENGINE_RECORD(CheckpointParams)
        // fusesNeeded + 1 once powered.
        int fusesEaten = 0;
        ENGINE_FIELDS(fusesEaten)
    };

    std::string putevent = "event:/SFX/Pick/put_probka";
    // Loops "On" once powered.
    engine::Ref<engine::anim::SkeletonAnimation> scope;
    int layer = 5;
    bool ready = true;
    // Where the tile panel waits while closed.
    engine::Ref<engine::Transform> hidePos;
    // Parent of the tiles "part (<index>)", which fill `parts` when it does not hold x * y entries.
    engine::Ref<engine::Transform> partsRoot;
    // The tile panel, moved onto the box while open.
    engine::Ref<engine::Transform> UI;
    engine::Ref<engine::Transform> Cursor;
    engine::Ref<engine::GameObject> yesPowerReady;
    engine::Ref<engine::GameObject> noPowerReady;
    int x = 3;
    int y = 3;
    int fusesNeeded = 0;
    // Row-major: index = column + row * x.
    std::vector<engine::Ref<MiniGameElement>> parts;
    // Shown one by one as fuses go in.
    std::vector<engine::Ref<engine::GameObject>> fuses;
    bool power = false;
    // A tile turned by the interact controls.
    engine::Ref<MultiAudioEventEmitter> tick;
    // Played when powered.
    engine::Ref<MultiAudioEventEmitter> on;
    bool saveOnInsert = false;
    int curx = 0;
    int cury = 0;
    // The panel is open.
    bool incontact = false;
    // An input was handled and has not been released.
    bool muteInput = false;
    int fusesEaten = 0;
    engine::Ref<PlayerController> pc;
    // Hidden while the panel is open; optional.
    engine::Ref<engine::GameObject> walls;
    AudioEvent putProbka;
    std::string filePath;
    ENGINE_FIELDS(putevent, scope, layer, ready, hidePos, partsRoot, UI, Cursor, yesPowerReady, noPowerReady,
                  x, y, fusesNeeded, parts, fuses, power, tick, on, saveOnInsert, walls)

    void awake() override;
    // The open panel's controls: throw turns the selected tile, interact closes the panel.
    void update() override;
    void onDestroy() override;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Holding a fuse, the boy inserts it; otherwise the panel opens. Then the completion is tested.
    void InteractWith(ICharacterController* character) override;
    bool IsDone() const { return power; }
    int FusesIn() const { return fusesEaten; }
    // The tile at that place, or null outside the grid.
    MiniGameElement* Element(int column, int row) const;
    // With every fuse in and every tile right (tested in order, up to the first wrong one): powered.
    void CheckCompletion();
    void WrapCursor();
    void UpdateCursor();
    // Releases the boy and closes the panel; registered on the forced return while he is held.
    void freeme();
    void SetUI(bool visible);

    void Init() override;
    void Save() override;
    // Restores the fuses; a box powered at the checkpoint (fusesEaten > fusesNeeded) is powered again
    // with its visuals (tiles frozen at their solved orientation, no line).
    void Load() override;

    // The gesture of a use that holds the boy: held where he stands, "open" once, then "idle".
    static void HoldBoy(PlayerController& boy);

private:
    // Holds the boy, with the forced return freeing him (registered once however often he is held).
    void Hold(PlayerController& boy);
    void ListenForReturn(bool listen);
    void ShowFuses(int count);
    void PowerUp(bool withLine);

    bool listening_ = false;
};

} // namespace Veskal
