#pragma once
// Base of the per-level music-stage controllers: the scene's Music_Controller (muz) and the track whose
// parameters they drive, and the checkpoint key made of the scene name and the controller's suffix.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <string>
#include <string_view>

namespace Veskal {

class Music_Controller;

class MusicStageController : public LevelObject {
    ENGINE_COMPONENT(MusicStageController, LevelObject)

    engine::Ref<Music_Controller> muz;
    int track = 0;
    std::string filePath;
    ENGINE_FIELDS(muz, track)

protected:
    // filePath = the checkpoint key of the scene name followed by `suffix`.
    void MakeKey(std::string_view suffix);
    // Sets the parameter on `track` (or on `onTrack` when given); without muz nothing (one warning).
    void Send(const std::string& parameter, float value, int onTrack = -1);
    Music_Controller* Music();

private:
    bool warned_ = false;
};

} // namespace Veskal
