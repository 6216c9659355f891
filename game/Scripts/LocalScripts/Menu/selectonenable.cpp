/*
 * Each enabling takes one of two paths: hard goes straight to the current EventSystem, the other
 * waits 0.01 s and looks up the Selectable only then, doing nothing if there is none.
 */
#include "game/Scripts/LocalScripts/Menu/selectonenable.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Other/Coroutines.h"

namespace Veskal {

ENGINE_REGISTER(selectonenable)

namespace {
constexpr float kDelay = 0.01f;
} // namespace

void selectonenable::onEnable() {
    if (hard) {
        if (engine::ui::EventSystem* es = engine::ui::EventSystem::current()) es->setSelected(&gameObject());
        return;
    }
    Coroutines::DoAfterTime(this, kDelay, [this] {
        if (engine::ui::Selectable* s = getComponent<engine::ui::Selectable>()) s->select();
    });
}

} // namespace Veskal
