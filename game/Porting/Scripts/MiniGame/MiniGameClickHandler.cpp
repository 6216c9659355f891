/*
 * Turns a press into a move on the mini-game's board: the screen point becomes a world point, the
 * collider there gives the tile, and the tile is turned. The mini-game then updates its cursor and
 * checks for completion. A press that hits no tile changes nothing.
 */
#include "game/Porting/Scripts/MiniGame/MiniGameClickHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/world/MiniGame.h"
#include "game/world/MiniGameElement.h"

namespace Porting {

ENGINE_REGISTER(MiniGameClickHandler)

void MiniGameClickHandler::start() {
    // If no object of that name exists by then, past stays null and update keeps returning early.
    Veskal::Coroutines::DoAfterTime(this, 2, [this] {
        engine::GameObject* cam = engine::find(isPresent ? "Present Camera" : "Past Camera");
        past = cam ? cam->getComponent<engine::render::Camera>() : nullptr;
    });
}

void MiniGameClickHandler::update() {
    engine::render::Camera* cam = past.get();
    Veskal::MiniGame* mg = miniGameManager.get();
    if (!cam || !mg) return;
    engine::Vector2 screen;
    // Only the frame of the press counts, so holding does not turn the tile again. The mouse is
    // asked first and a touch only otherwise, which gives at most one turn per frame.
    if (engine::input::Input::getMouseButtonDown(0)) {
        screen = engine::input::Input::mousePosition();
    } else if (engine::input::Input::touchCount() > 0 &&
               engine::input::Input::getTouch(0).phase == engine::input::TouchPhase::Began) {
        screen = engine::input::Input::getTouch(0).position;
    } else {
        return;
    }
    const engine::Vector3 world = cam->screenToWorldPoint({screen.x, screen.y, 0});
    engine::physics::Collider2D* hit = engine::physics::Physics2D::overlapPoint({world.x, world.y});
    Veskal::MiniGameElement* tile = hit ? hit->gameObject().getComponent<Veskal::MiniGameElement>() : nullptr;
    if (!tile) return;
    // The cursor moves to the tapped tile before the turn, so the calls on mg below start from
    // that tile.
    mg->curx = tile->pos.x;
    mg->cury = tile->pos.y;
    tile->Turn();
    mg->WrapCursor();
    mg->CheckCompletion();
    mg->UpdateCursor();
}

} // namespace Porting
