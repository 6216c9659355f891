#pragma once
// The running application: quitting, the platform, the data folders, company and product names.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What the application reports about the project and its folders. Core reads no settings itself: the
// data module fills this in when an engine is created.
struct ApplicationInfo {
    std::string dataPath;
    std::string persistentDataPath;
    std::string companyName;
    std::string productName;
};

class Application {
public:
    // Replaces what the application reports (the data module, at engine creation).
    static void setInfo(ApplicationInfo info);
    // Asks the engine to stop after the current frame; components get onApplicationQuit first.
    static void quit();
    // The platform the program runs on, e.g. "Linux".
    static std::string platform();
    // The folder for saves and settings (see engine/io/Paths.h).
    static std::string persistentDataPath();
    // The game's data folder (data/ unless moved by --data).
    static std::string dataPath();
    static std::string companyName();
    static std::string productName();
    // Opens an http or https link (see engine/core/WebUrl.h) in the system browser through the link opener;
    // false when the link is refused (one warning) or no opener is set, as in headless runs and tests,
    // where the link is only logged.
    static bool openUrl(const std::string& url);
    // Sets what opens a checked link (the platform module's browser launch in windowed runs, a capture in
    // tests); an empty function leaves links logged only.
    static void setLinkOpener(std::function<bool(const std::string&)> opener);
    // Delivers the application's pause or focus change to every component (onApplicationPause/Focus).
    static void setPaused(bool paused);
    static void setFocused(bool focused);
};

} // namespace engine
