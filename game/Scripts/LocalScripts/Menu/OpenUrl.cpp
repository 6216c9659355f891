/*
 * Forwards the url field as it stands to the engine's application layer.
 */
#include "game/Scripts/LocalScripts/Menu/OpenUrl.h"

#include "engine/core/Application.h"

namespace Veskal {

ENGINE_REGISTER(OpenUrl)
ENGINE_METHODS(OpenUrl, bla)

void OpenUrl::bla() { engine::Application::openUrl(url); }

} // namespace Veskal
