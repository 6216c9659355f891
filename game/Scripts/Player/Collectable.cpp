#include "game/Scripts/Player/Collectable.h"

namespace Veskal {

ENGINE_REGISTER(Collectable)

bool Collectable::AskSubscribers(ICharacterController* charController) {
    bool answer = true;
    onInteract.invoke(charController, answer);
    return answer;
}

void Collectable::InteractWith(ICharacterController* charController) { AskSubscribers(charController); }

} // namespace Veskal
