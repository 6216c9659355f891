#pragma once
// Cross-fades a track parameter between present and past: every frame it ramps toward 1 while the boy
// is in the past (below y = 0) and toward 0 while he is in the present, over lrp's change time.

#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>

namespace engine {
class Transform;
}

namespace Veskal {

class Music_Controller;

class Music_PresentPastTrigger : public LevelObject {
    ENGINE_COMPONENT(Music_PresentPastTrigger, LevelObject)

    engine::Ref<Music_Controller> MusicController;
    std::string Parameter;
    int Track = 0;
    Lerper lrp{0, 1};
    engine::Ref<engine::Transform> player;
    ENGINE_FIELDS(MusicController, Parameter, Track)

    // Finds the object tagged "Player".
    void Init() override;
    void update() override;

protected:
    // The height that tells the layer: the boy's.
    virtual float JudgedHeight(const engine::Transform& boy) const;
};

} // namespace Veskal
