/*
 * Keeps the reported project info and the link opener in two function-local statics, shared by the
 * whole process and built on first use. Quit, pause and focus are passed to the current engine's
 * world and do nothing when no engine exists.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WebUrl.h"

namespace engine {
namespace {

ApplicationInfo& info() {
    static ApplicationInfo current;
    return current;
}

std::function<bool(const std::string&)>& linkOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

} // namespace

void Application::setInfo(ApplicationInfo newInfo) { info() = std::move(newInfo); }

void Application::quit() {
    Engine* e = Engine::currentOrNull();
    // Once a quit is requested, later calls end here, so the quit callbacks are not sent again.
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
    // The link reaches the opener only once checked, and the opener starts no shell, so no text of a link
    // can run a command or open anything but a web page.
    if (std::string problem = webUrlProblem(url); !problem.empty()) {
        // The string holds the reason for the refusal; an empty one lets the link through.
        Log::warning("[Application] link refused: " + problem);
        return false;
    }
    Log::info("[Application] open link: " + url);
    // Calling an empty std::function throws, so its presence is tested first; the opener's own
    // result goes back to the caller.
    return linkOpener() ? linkOpener()(url) : false;
}

void Application::setLinkOpener(std::function<bool(const std::string&)> opener) {
    linkOpener() = std::move(opener);
}

void Application::setPaused(bool paused) {
    if (Engine* e = Engine::currentOrNull()) e->world().sendApplicationPause(paused);
}

void Application::setFocused(bool focused) {
    if (Engine* e = Engine::currentOrNull()) e->world().sendApplicationFocus(focused);
}

} // namespace engine
