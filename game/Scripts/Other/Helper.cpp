/*
 * Fades a hint by the player's distance and picks its picture by the input device, each at its own
 * pace inside update. Both rely on references that Take fills, and update calls Take again while
 * one is missing.
 */
#include "game/Scripts/Other/Helper.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <concepts>

namespace Veskal {

ENGINE_REGISTER(Helper)

namespace {
// Reads the input manager's gamepad answer once it gives one (a query or a flag named Gamepad); until
// then the keyboard picture shows.
template <class Input>
bool reportsGamepad(const Input& input) {
    // The choice is made at compile time: a Gamepad() method first, then a Gamepad field, else
    // false. As this is a template, branches that don't fit the input type are discarded.
    if constexpr (requires {
                      { input.Gamepad() } -> std::convertible_to<bool>;
                  })
        return input.Gamepad();
    else if constexpr (requires {
                           { input.Gamepad } -> std::convertible_to<bool>;
                       })
        return input.Gamepad;
    else
        return false;
}
} // namespace

// The fall-off is quadratic: 5 units give 1 - 25 / 100 = 0.75. The min keeps the alpha from going
// below 0 beyond 10 units.
float Helper::AlphaAt(float distance) { return 1 - std::min(1.0f, distance * distance / 100); }

void Helper::Init() {
    Take();
    animate = true;
}

void Helper::Take() {
    if (!pc) pc = engine::findObjectOfType<PlayerController>();
    // The player's own input manager comes before any other in the scene. The player must be found
    // first, since without him no input manager is looked up.
    if (!ip && pc) ip = pc->inputManager ? pc->inputManager.get() : engine::findObjectOfType<InputManager>();
    if (!spr) spr = getComponent<engine::render::SpriteRenderer>();
}

void Helper::update() {
    if (!pc || !ip || !spr) Take();
    if (SwitchesSprites() && ip && spr && engine::Time::time() > time) {
        time = engine::Time::time() + 1;
        const std::string& picture = reportsGamepad(*ip) ? gp.name : kb.name;
        // With no picture named for the device in use, the sprite stays as it is.
        if (!picture.empty()) spr->setSprite(picture);
    }
    if (!animate || dontpls || !pc || !spr) return;
    // Only one update in eight recomputes the alpha; the counter starts at 0, so the first one to
    // get here does so at once.
    if (delay++ % 8 != 0) return;
    const engine::Vector3 d = pc->transform().position() - transform().position();
    engine::Color c = spr->color();
    c.a = AlphaAt(d.magnitude());
    spr->setColor(c);
}

} // namespace Veskal
