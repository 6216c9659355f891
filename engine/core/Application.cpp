#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Project.h"
#include "engine/io/Paths.h"

namespace engine {

void Application::quit() {
    Engine* e = Engine::currentOrNull();
    if (!e || e->quitRequested()) return;
    e->world().sendApplicationQuit();
    e->requestQuit();
}

std::string Application::platform() {
#if defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

std::string Application::persistentDataPath() { return io::persistentDataPath(); }
std::string Application::dataPath() { return io::dataPath(); }
std::string Application::companyName() { return data::Project::settings().companyName; }
std::string Application::productName() { return data::Project::settings().productName; }

bool Application::openUrl(const std::string& url) {
    // Links are shown in the log rather than handed to a shell, so no text of a link can run a command.
    Log::info("[Application] open link: " + url);
    return false;
}

} // namespace engine
