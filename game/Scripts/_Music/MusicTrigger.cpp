/*
 * Passes the triggers' actions to the music controller, at once or after its Init, and recognises
 * the boy by his tag.
 */
#include "game/Scripts/_Music/MusicTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider2D.h"
#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(MusicTrigger)

bool MusicTrigger::IsBoy(const engine::physics::Collider2D& other) {
    return engine::text::equalsIgnoreCase(other.gameObject().tag(), "Player");
}

void MusicTrigger::Run(std::function<void(Music_Controller&)> action) {
    Music_Controller* mc = MusicController.get();
    if (!mc) {
        if (!warned_)
            engine::Log::warning("[" + std::string(typeInfo().name) + "] '" + name() +
                                 "' has no music controller.");
        warned_ = true;
        return;
    }
    // The action may run later than this call, so it keeps a Ref and looks the controller up again
    // instead of holding the raw pointer.
    engine::Ref<Music_Controller> ref = mc;
    // The derived triggers' actions capture their own pointer, so the trigger is passed as the
    // listener's owner.
    mc->WhenInitialised(
        [ref, action = std::move(action)] {
            if (Music_Controller* c = ref.get()) action(*c);
        },
        this);
}

} // namespace Veskal
