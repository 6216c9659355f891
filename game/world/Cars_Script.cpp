#include "game/world/Cars_Script.h"

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/render/Renderer.h"

namespace Veskal {

ENGINE_REGISTER(Cars_Script)

namespace {
// How far below the end point the car dips before it starts over.
constexpr float DipDepth = 5;

// A draw of a random float in 0..2: above 1 chooses the first.
bool FirstOfTwo() { return engine::Random::range(0.0f, 2.0f) > 1; }

void Dress(engine::anim::SkeletonAnimation* s, const char* first, const char* second) {
    if (engine::anim::Skeleton* sk = s ? s->skeleton() : nullptr) sk->setSkin(FirstOfTwo() ? first : second);
}
} // namespace

void Cars_Script::Init() {
    fm.setOwner(*this);
    engine::Transform* base = _carBase.get();
    engine::physics::Body2D* body = _rb2d.get();
    if (!base || !body) return;
    fm.Init(*base, *body);
    fm.Play();
}

void Cars_Script::update() {
    engine::Transform* base = _carBase.get();
    engine::Transform* end = _endPoint.get();
    engine::physics::Body2D* body = _rb2d.get();
    if (!base || !end || !body || !_startPoint) {
        if (!warned_)
            engine::Log::warning("[Cars_Script] '" + name() +
                                 "' lacks its points, base or body; it stands still.");
        warned_ = true;
        return;
    }
    const float step = _carSpeed * engine::Time::deltaTime();
    engine::Transform& car = body->transform();
    // The car drives along its own x axis; a car turned around is mirrored (negative x scale) in a 2D
    // scene, and its own axes turn with it, as they would with a half turn about y.
    const float ahead = car.lossyScale().x < 0 ? -step : step;
    if (base->position().x <= end->position().x) {
        car.translate({-ahead, 0, 0});
        return;
    }
    lrp.IsZero = false;
    if (base->position().y >= end->position().y - DipDepth) {
        car.translate({-ahead, -lrp.value * step, 0});
        lrp.GetNext(engine::Time::deltaTime());
        return;
    }
    Respawn(car);
}

void Cars_Script::Respawn(engine::Transform& car) {
    car.setPosition(_startPoint->position());
    lrp.IsZero = true;
    lrp.Snap();
    Dress(skel.get(), "Black", "Red");
    Dress(skel2.get(), "Yellow", "Green");
    const bool first = FirstOfTwo();
    if (engine::render::Renderer* r = ren.get()) r->setEnabled(first);
    if (engine::render::Renderer* r = ren2.get()) r->setEnabled(!first);
}

} // namespace Veskal
