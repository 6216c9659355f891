/*
 * Looks the boy up once in Init, then each frame turns a judged height into a ramp direction and
 * sends the ramp's next value. The height comes from a virtual method, so a derived class can
 * judge another object.
 */
#include "game/Scripts/_Music/Music_PresentPastTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Scripts/_Music/Music_Controller.h"

namespace Veskal {

ENGINE_REGISTER(Music_PresentPastTrigger)

void Music_PresentPastTrigger::Init() {
    engine::GameObject* boy = engine::findWithTag("Player");
    player = boy ? &boy->transform() : nullptr;
}

void Music_PresentPastTrigger::update() {
    const engine::Transform* boy = player.get();
    if (!boy) return;
    // At exactly y = 0 IsZero is false, the same as below it.
    lrp.IsZero = JudgedHeight(*boy) > 0;
    // The ramp advances even when there is no controller to receive it.
    const float v = lrp.GetNext(engine::Time::deltaTime());
    if (Music_Controller* mc = MusicController.get()) mc->SetParameter(Track, Parameter, v);
}

float Music_PresentPastTrigger::JudgedHeight(const engine::Transform& boy) const { return boy.position().y; }

} // namespace Veskal
