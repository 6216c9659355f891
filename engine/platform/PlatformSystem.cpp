/*
 * Ties the ad network and the link opener to the engine's lifetime. The constructor loads the ad
 * settings and, unless headless, installs the opener; input delivers due ad events; the destructor
 * takes the opener back.
 */
#include "engine/platform/PlatformSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <SDL.h>

namespace engine::platform {

PlatformSystem::PlatformSystem(Engine& engine) {
    const std::string path = io::join(engine.options().dataDir, "project/ads.json");
    // A missing file is normal and keeps the default settings without a message; a file that fails
    // to read or parse keeps them with a warning.
    if (io::exists(path)) {
        std::string error;
        const auto text = io::readText(path, std::size_t{1} << 20);
        AdSettings settings;
        if (text && readAdSettings(*text, settings, error))
            ads_.configure(std::move(settings));
        else
            Log::warning("[AdNetwork] " + path + ": " + (text ? error : "cannot be read") + "; no ads");
    }
    if (!engine.options().headless) {
        // SDL starts the system's opener (xdg-open on Linux) directly, with no shell between.
        Application::setLinkOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        ownsLinkOpener_ = true;
    }
}

PlatformSystem::~PlatformSystem() {
    // A headless instance installed nothing, so it leaves whatever opener is set alone.
    if (ownsLinkOpener_) Application::setLinkOpener({});
}

void PlatformSystem::input() { ads_.deliver(); }

AdNetwork& ads() { return Engine::currentSystem<PlatformSystem>().ads(); }
WallClock& wallClock() { return Engine::currentSystem<PlatformSystem>().wallClock(); }

ENGINE_MODULE(PlatformSystem, 15)

} // namespace engine::platform
