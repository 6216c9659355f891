/*
 * Gives the stage controllers their checkpoint key and a way to set music parameters that
 * tolerates a missing controller.
 */
#include "game/Scripts/_Music/MusicStageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(MusicStageController)

void MusicStageController::MakeKey(std::string_view suffix) {
    const engine::Scene* s = gameObject().scene();
    // Without a scene the key is built from the suffix alone.
    filePath = AppSettings::Key((s ? s->name() : std::string()) + std::string(suffix));
}

Music_Controller* MusicStageController::Music() {
    Music_Controller* mc = muz.get();
    // warned_ keeps this to one log line per component, however often parameters are sent.
    if (!mc && !warned_) {
        engine::Log::warning("[" + std::string(typeInfo().name) + "] '" + name() +
                             "' has no music controller.");
        warned_ = true;
    }
    return mc;
}

void MusicStageController::Send(const std::string& parameter, float value, int onTrack) {
    // Any negative onTrack selects track, since 0 is a real track index.
    if (Music_Controller* mc = Music()) mc->SetParameter(onTrack < 0 ? track : onTrack, parameter, value);
}

} // namespace Veskal
