#include "app/Options.h"

#include "engine/io/NumberText.h"

namespace app {

std::string usage() {
    return "usage: timelamp [options]\n"
           "  --headless        run without a window (default when no display is available)\n"
           "  --frames N        stop after N frames\n"
           "  --scene NAME      start in scene NAME instead of the boot scene\n"
           "  --data DIR        the game's data folder (default: data)\n"
           "  --user-dir DIR    the user data root (saves, settings, log)\n"
           "  --seed N          seed of the random generator\n"
           "  --log FILE        write the log to FILE\n"
           "  --screenshot FILE write the composed frame as a PNG\n"
           "  --screenshot-frame N  the frame to capture (default: the last frame of --frames, else 1)\n"
           "  --replay FILE     drive the run from a recorded input file\n"
           "  --record FILE     record this run's input to FILE\n"
           "  --new-game        start a new game once the boot scene is up\n"
           "  --continue        continue from the last checkpoint once the boot scene is up\n"
           "  --help            show this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--new-game") {
            o.newGame = true;
        } else if (a == "--continue") {
            o.continueGame = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            auto n = engine::io::parseInt(v);
            if (!n || *n < 0 || *n > 2147483647) {
                error = "--frames takes a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = static_cast<int>(*n);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            auto n = engine::io::parseInt(v);
            if (!n || *n < 0 || *n > 4294967295LL) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(*n);
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--user-dir") {
            if (!value(o.userDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return std::nullopt;
        } else if (a == "--screenshot-frame") {
            if (!value(v)) return std::nullopt;
            auto n = engine::io::parseInt(v);
            if (!n || *n < 1 || *n > 2147483647) {
                error = "--screenshot-frame takes a frame number from 1, not '" + v + "'";
                return std::nullopt;
            }
            o.screenshotFrame = static_cast<int>(*n);
        } else if (a == "--replay") {
            if (!value(o.replayFile)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (o.newGame && o.continueGame) {
        error = "--new-game and --continue exclude each other";
        return std::nullopt;
    }
    return o;
}

} // namespace app
