#pragma once
// One tile of the fuse box's panel. Its orientation is kept as a number of quarter turns modulo 4,
// so a turned tile is compared without the wrap of degrees; it starts one or two quarter turns off
// its placed (solved) orientation when it can be turned.

#include "engine/core/Component.h"
#include "engine/core/FieldTypes.h"
#include "engine/core/Reflect.h"

namespace engine::render {
class SpriteRenderer;
}

namespace Veskal {

class MiniGame;

class MiniGameElement : public engine::Component {
    ENGINE_COMPONENT(MiniGameElement, engine::Component)

    // A place in the grid.
    struct Vector2Int {
        ENGINE_RECORD(Vector2Int)
        int x = 0;
        int y = 0;
        ENGINE_FIELDS(x, y)
    };

    // Counts for the solution.
    bool important = true;
    // Can be turned; cleared when frozen.
    bool turnable = true;
    // The upside-down orientation also counts as right.
    bool oneEighty = false;
    // Shown on an important tile when frozen.
    engine::AssetName done;
    // Turned since the last scramble.
    bool interacted = true;
    engine::Ref<engine::render::SpriteRenderer> spr;
    // The solved angle in degrees (a multiple of 90 in 0..360).
    float z = 0;
    // Column and row in the grid.
    Vector2Int pos;
    engine::Ref<MiniGame> miniGameManager;
    ENGINE_FIELDS(important, turnable, oneEighty, done, interacted, spr, pos, miniGameManager)

    // Takes the placed angle as the solved one and scrambles a turnable tile.
    void awake() override;
    // A click on the tile selects it.
    void onPointerClick() override;

    // A quarter turn clockwise; false for a tile that cannot be turned.
    bool Turn();
    // Right: not important, at its solved orientation, or (oneEighty) half a turn from it.
    bool check() const;
    // No more turns; an important tile that could be turned shows its `done` sprite.
    void Freeze();
    // A tile turned since the last scramble is set one or two quarter turns off again.
    void Randomize();
    // Back to its solved orientation (a powered box restored from a checkpoint).
    void Solve();
    // Quarter turns of the current and the solved orientation, 0..3.
    int Quarter() const { return quarter_; }
    int SolvedQuarter() const { return solved_; }

    // Degrees as quarter turns modulo 4 (nearest quarter).
    static int QuarterOf(float degrees);

private:
    void SetQuarter(int q);
    void Scramble();

    int quarter_ = 0;
    int solved_ = 0;
};

} // namespace Veskal
