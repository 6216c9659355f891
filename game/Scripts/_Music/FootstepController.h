#pragma once
// A character's steps: each named step event of its skeleton's animations plays stepEvent where the
// character is, telling walking from running ("walkrun") and the ground's surface ("surface").

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <string>

namespace engine::anim {
class SkeletonAnimation;
struct EventData;
class TrackEntry;
} // namespace engine::anim
namespace engine::render {
class MeshRenderer;
}

namespace Veskal {

class SoundZoneManager;

class FootstepController : public LevelObject {
    ENGINE_COMPONENT(FootstepController, LevelObject)

    AudioEvent stepEvent;
    engine::Ref<SoundZoneManager> szone;
    bool useWalkRun = false;
    bool useSurface = false;
    std::string eventname = "footstep";
    // The renderer of the skeleton whose events count; a hidden skeleton's steps are not heard.
    engine::Ref<engine::render::MeshRenderer> mes;
    // Game time of the previous step.
    float laststep = 0;
    ENGINE_FIELDS(stepEvent, szone, useWalkRun, useSurface, eventname, mes)

    // Subscribes to the skeleton's events (the one of mes, else the first among the character's
    // children) and initialises stepEvent on the character's transform, so the steps follow him.
    void Init() override;
    void OnEvent(engine::anim::TrackEntry& entry, const engine::anim::EventData& e);

private:
    bool hidden() const;
    engine::Ref<engine::anim::SkeletonAnimation> skeleton_;
};

} // namespace Veskal
