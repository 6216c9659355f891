/*
 * Fades a set of sprites through one shared ramp. The trigger callbacks only choose the ramp's
 * direction, and update advances it and writes the resulting alpha to each sprite collected at
 * start.
 */
#include "game/levels/2_Field/Field_HouseWall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER(Field_HouseWall)

namespace {
bool IsPlayer(const engine::physics::Collider2D& c) { return c.gameObject().tag() == "Player"; }
} // namespace

void Field_HouseWall::start() {
    sprts.clear();
    if (engine::GameObject* w = wall.get())
        for (engine::render::SpriteRenderer* s :
             w->getComponentsInChildren<engine::render::SpriteRenderer>(true))
            sprts.emplace_back(s);
    lrp.Reset();
    lrp.IsZero = false;
}

void Field_HouseWall::update() {
    // A finished fade writes nothing more, so the sprites are touched only while the alpha is
    // changing.
    if (lrp.Ended()) return;
    lrpchange = lrp.GetNext(engine::Time::deltaTime());
    for (auto& ref : sprts) {
        engine::render::SpriteRenderer* s = ref.get();
        // A sprite may have gone since start collected it.
        if (!s) continue;
        // Only the alpha is replaced; each sprite keeps its own tint.
        engine::Color c = s->color();
        c.a = lrpchange;
        s->setColor(c);
    }
}

void Field_HouseWall::onTriggerEnter(engine::physics::Collider2D& other) {
    // True runs the alpha toward 0, false toward 1, from wherever the fade stands.
    if (IsPlayer(other)) lrp.IsZero = true;
}

void Field_HouseWall::onTriggerExit(engine::physics::Collider2D& other) {
    if (IsPlayer(other)) lrp.IsZero = false;
}
