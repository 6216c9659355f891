#pragma once
// Sets a track parameter to the boy's horizontal progress through its box, in percent, while he is
// inside; once 80 was reached it never goes below 80 again in the level.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace engine {
class Transform;
}

namespace Veskal {

class Music_Controller;

class Music_Param_Linear : public LevelObject {
    ENGINE_COMPONENT(Music_Param_Linear, LevelObject)

    engine::Ref<Music_Controller> MusicController;
    std::string Parameter;
    int Track = 0;
    // Measure the box again after every update (a moving or growing box).
    bool recalculate = false;
    bool was80 = false;
    float left = 0;
    float right = 0;
    engine::Ref<engine::Transform> player;
    bool inside = false;
    float value = 0;
    ENGINE_FIELDS(MusicController, Parameter, Track, recalculate)

    void start() override;
    void update() override;
    void onTriggerEnter(engine::physics::Collider2D& other) override;
    void onTriggerExit(engine::physics::Collider2D& other) override;

private:
    // left and right from the box collider, in world x.
    void measure();
};

} // namespace Veskal
