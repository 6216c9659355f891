#pragma once
// The walls of a house that fade out while the boy (tag "Player") is inside its trigger and back in
// once he leaves, over 0.35 s; a fade that is under way turns back midway.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"

#include <vector>

namespace engine::render {
class SpriteRenderer;
}

class Field_HouseWall : public engine::Component {
    ENGINE_COMPONENT(Field_HouseWall, engine::Component)

    // The object whose sprites (its own and its children's) are faded.
    engine::Ref<engine::GameObject> wall;
    // Found under `wall` at start.
    std::vector<engine::Ref<engine::render::SpriteRenderer>> sprts;
    // The alpha last given.
    float lrpchange = 0;
    Veskal::Lerper lrp{0, 0.35f};
    ENGINE_FIELDS(wall)

    // Collects the sprites and fades them in from 0.
    void start() override;
    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;
};
