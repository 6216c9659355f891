#pragma once
// A car that drives across the scene again and again: it moves along its own x axis until its base
// passes the end point, then dips away faster and faster for 2 s, and once it is 5 below the end point
// it starts over at the start point with a new random look (body and second-part skins, and which of
// two renderers shows). Its engine sound plays throughout. It keeps no checkpoint record.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace engine {
namespace render {
class Renderer;
}
namespace anim {
class SkeletonAnimation;
}
namespace physics {
class Body2D;
}
} // namespace engine

namespace Veskal {

class Cars_Script : public LevelObject {
    ENGINE_COMPONENT(Cars_Script, LevelObject)

    // The dip: 0 while driving, heading to 1 over 2 s past the end point.
    Lerper lrp{0, 2};
    engine::Ref<engine::Transform> _startPoint;
    engine::Ref<engine::Transform> _endPoint;
    engine::Ref<engine::Transform> _carBase;
    engine::Ref<engine::physics::Body2D> _rb2d;
    // The engine sound.
    AudioEvent fm;
    // The body's skeleton and the second part's.
    engine::Ref<engine::anim::SkeletonAnimation> skel;
    engine::Ref<engine::anim::SkeletonAnimation> skel2;
    // Two renderers, one shown at a time.
    engine::Ref<engine::render::Renderer> ren;
    engine::Ref<engine::render::Renderer> ren2;
    float _carSpeed = 5;
    ENGINE_FIELDS(_startPoint, _endPoint, _carBase, _rb2d, fm, skel, skel2, ren, ren2, _carSpeed)

    // The engine sound starts at the car base, following the body.
    void Init() override;
    void update() override;

private:
    // The car's transform back at the start point, with a new look.
    void Respawn(engine::Transform& car);

    bool warned_ = false;
};

} // namespace Veskal
