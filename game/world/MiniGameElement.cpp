/*
 * Holds a tile's orientation as a small integer and writes it to the transform on each change, so
 * comparisons never depend on the transform's angle. The placed angle is read once, in awake, and
 * later scrambles, checks and Solve all refer to it.
 */
#include "game/world/MiniGameElement.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/MiniGame.h"

#include <cmath>

namespace Veskal {

ENGINE_REGISTER(MiniGameElement)

int MiniGameElement::QuarterOf(float degrees) {
    // Rounding absorbs small angle errors, and the remainder keeps the sign of its input: 359.6
    // gives 4, then 0, while -90 gives -1, then 3.
    const int q = static_cast<int>(std::lround(degrees / 90.0f)) % 4;
    return q < 0 ? q + 4 : q;
}

void MiniGameElement::awake() {
    // The placed angle has to be read before Scramble overwrites it on the transform.
    solved_ = QuarterOf(transform().localEulerZ());
    z = static_cast<float>(solved_ * 90);
    quarter_ = solved_;
    if (turnable) Scramble();
}

void MiniGameElement::onPointerClick() {
    if (MiniGame* mg = miniGameManager.get()) {
        mg->curx = pos.x;
        mg->cury = pos.y;
    }
}

void MiniGameElement::SetQuarter(int q) {
    quarter_ = ((q % 4) + 4) % 4;
    transform().setLocalEulerZ(static_cast<float>(quarter_ * 90));
}

void MiniGameElement::Scramble() { SetQuarter(solved_ - engine::Random::range(1, 3)); }

bool MiniGameElement::Turn() {
    if (!turnable) return false;
    interacted = true;
    SetQuarter(quarter_ - 1);
    return true;
}

bool MiniGameElement::check() const {
    if (!important) return true;
    // With a solved value of 3, the upside-down match is (3 + 2) % 4 = 1.
    return quarter_ == solved_ || (oneEighty && quarter_ == (solved_ + 2) % 4);
}

void MiniGameElement::Freeze() {
    // The sprite test needs the old value of `turnable`, so the flag is cleared last; a second
    // call changes nothing.
    if (important && turnable)
        if (engine::render::SpriteRenderer* s = spr.get()) s->setSprite(done.name);
    turnable = false;
}

void MiniGameElement::Randomize() {
    if (!interacted) return;
    interacted = false;
    if (turnable) Scramble();
}

void MiniGameElement::Solve() { SetQuarter(solved_); }

} // namespace Veskal
