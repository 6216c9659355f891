#pragma once
// The running application: quitting, the platform, the data folders, company and product names.

#include <string>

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
    // Opens a link in the system browser; false when no browser could be started (headless runs never open
    // one).
    static bool openUrl(const std::string& url);
};

} // namespace engine
