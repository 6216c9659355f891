#pragma once
// The command line of the timelamp program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false; // also when no display is available
    // The fixed virtual display of a headless run.
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string screenshotFile;
    int screenshotFrame = -1;
    int frames = -1; // -1: until the game quits
    std::string scene;
    std::string dataDir = "data";
    std::string scenesDir; // a folder of extra scenes read before <dataDir>/scenes (test levels)
    std::string userDir;
    std::string logFile;
    std::uint32_t seed = 0;
    std::string replayFile;
    std::string recordFile;
    int stateHashEvery = 0; // 0: no state-hash lines
    std::string dumpStateFile;
    bool newGame = false;
    std::string level;  // a new game that starts in this level scene (implies newGame)
    std::string adMode; // the ad network stand-in's mode for this run; empty: data/project/ads.json
    bool continueGame = false;
    bool help = false;
};

// Parses the arguments (without the program name); on failure `error` holds a one-line message.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
std::string usage();

} // namespace app
