#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

ApplicationInfo& info() {
    static ApplicationInfo current;
    return current;
}

} // namespace

void Application::setInfo(ApplicationInfo newInfo) { info() = std::move(newInfo); }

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

std::string Application::persistentDataPath() { return info().persistentDataPath; }
std::string Application::dataPath() { return info().dataPath; }
std::string Application::companyName() { return info().companyName; }
std::string Application::productName() { return info().productName; }

bool Application::openUrl(const std::string& url) {
    // Links are shown in the log rather than handed to a shell, so no text of a link can run a command.
    Log::info("[Application] open link: " + url);
    return false;
}

} // namespace engine
