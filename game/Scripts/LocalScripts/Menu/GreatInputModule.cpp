#include "game/Scripts/LocalScripts/Menu/GreatInputModule.h"

namespace Veskal {

ENGINE_REGISTER(GreatInputModule)

bool GreatInputModule::shouldActivateModule() {
    horizontalAxis = "MenuHorizontal";
    verticalAxis = "MenuVertical";
    return StandaloneInputModule::shouldActivateModule();
}

} // namespace Veskal
