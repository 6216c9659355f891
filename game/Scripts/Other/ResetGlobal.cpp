/*
 * Sets the pitch of the listed sounds and the time scale to 1, then shows or hides the cursor by
 * isMouseVisible and unlocks it. Without a sound manager only the pitch is skipped.
 */
#include "game/Scripts/Other/ResetGlobal.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/Scripts/Managers/SoundManager.h"

namespace Veskal {

ENGINE_REGISTER(ResetGlobal)

void ResetGlobal::awake() { sm = engine::findObjectOfType<SoundManager>(); }

void ResetGlobal::start() {
    if (SoundManager* s = sm.get()) s->SetPitchForAll(1);
    engine::Time::setTimeScale(1);
    engine::input::Input::setCursorVisible(isMouseVisible);
    engine::input::Input::setCursorLock(engine::input::CursorLock::None);
}

} // namespace Veskal
