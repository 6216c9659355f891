/*
 * Holds the --help text and turns the argument list into an Options value. parseOptions walks the
 * arguments once, left to right. Flags set a bool, while options with a value go through two local
 * helpers that consume the next argument and write either the field or the error text. The first
 * bad argument ends the parse with an empty result, so a caller sees either a complete Options or
 * one message. Rules that span several options are checked after the walk, where their order no
 * longer matters.
 */
#include "app/Options.h"

#include "engine/io/NumberText.h"
#include "engine/platform/AdNetwork.h"

#include <type_traits>

namespace app {

// The defaults and limits quoted here are plain text, not read from Options or parseOptions, so a
// change there has to be repeated here by hand.
std::string usage() {
    return "usage: timelamp [options]\n"
           "  --headless        run without a window (default when no display is available)\n"
           "  --screen WxH      the fixed display of a headless run (default: 1280x720)\n"
           "  --frames N        stop after N frames\n"
           "  --scene NAME      start in scene NAME instead of the boot scene\n"
           "  --data DIR        the game's data folder (default: data)\n"
           "  --scenes DIR      a folder of extra scene files, read before the data folder's scenes\n"
           "                    (the tests' levels)\n"
           "  --user-dir DIR    the user data root (saves, settings, log)\n"
           "  --seed N          seed of the random generator\n"
           "  --log FILE        write the log to FILE\n"
           "  --screenshot FILE write the composed frame as a PNG\n"
           "  --screenshot-frame N  the frame to capture (default: the last frame of --frames, else 1)\n"
           "  --replay FILE     drive the run from a recorded input file\n"
           "  --record FILE     record this run's input to FILE\n"
           "  --state-hash N    log \"[StateHash] frame F HASH\" every N frames (F: the frame count,\n"
           "                    HASH: 16 hex digits of the state hash)\n"
           "  --dump-state FILE at exit, write the scenes and their objects as JSON to FILE\n"
           "  --new-game        start a new game once the boot scene is up\n"
           "  --continue        continue from the last checkpoint once the boot scene is up\n"
           "  --level NAME      start a new game in level scene NAME (e.g. 3_Buzz) once the boot scene is "
           "up\n"
           "  --ads MODE        the ad stand-in's mode: unavailable, rewarding, closedEarly or failsToShow\n"
           "                    (default: data/project/ads.json, else unavailable)\n"
           "  --help            show this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option as it stands, even one that begins with dashes, and
        // fails only when the list has ended.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Moving i here makes the loop skip the value. The reference `a` was bound before the
            // move, so later error texts still name the option.
            out = args[++i];
            return true;
        };
        // A whole number in [least, most]; `takes` says what the option wants in its error text.
        auto number = [&](auto& out, long long least, long long most, const char* takes) {
            std::string v;
            if (!value(v)) return false;
            // Text that is no number and a number out of range share one message: "--frames -5"
            // gives "--frames takes a whole number of frames, not '-5'".
            auto n = engine::io::parseInt(v);
            if (!n || *n < least || *n > most) {
                error = a + " takes " + takes + ", not '" + v + "'";
                return false;
            }
            // The limits each caller passes fit its field, so the cast keeps the number:
            // 4294967295 is the largest value of the 32-bit seed.
            out = static_cast<std::remove_reference_t<decltype(out)>>(*n);
            return true;
        };
        bool ok = true;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--new-game") {
            o.newGame = true;
        } else if (a == "--level") {
            ok = value(o.level);
            // Session::start looks for a game to start only when newGame or continueGame is set,
            // so a level name alone would do nothing.
            o.newGame = true;
        } else if (a == "--ads") {
            ok = value(o.adMode);
            // Session::start dereferences the result of the same lookup without a test and relies
            // on unknown names being refused here.
            if (ok && !engine::platform::adModeNamed(o.adMode)) {
                error =
                    a + " takes unavailable, rewarding, closedEarly or failsToShow, not '" + o.adMode + "'";
                ok = false;
            }
        } else if (a == "--continue") {
            o.continueGame = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--screen") {
            std::string v;
            ok = value(v);
            const std::size_t x = v.find('x');
            const auto w = engine::io::parseInt(v.substr(0, x));
            // For "1280x720" x is 4, which leaves "1280" and "720". Without the npos test, x + 1
            // would wrap to 0 and a plain "720" would be read as 720x720.
            const auto h = engine::io::parseInt(x == std::string::npos ? std::string() : v.substr(x + 1));
            if (ok && w && h && *w >= 1 && *h >= 1 && *w <= 8192 && *h <= 8192) {
                o.screenWidth = static_cast<int>(*w);
                o.screenHeight = static_cast<int>(*h);
            } else if (ok) {
                // Reached only when a value was given, so the "needs a value" message is not
                // overwritten.
                error = a + " takes WIDTHxHEIGHT (1 to 8192 each), not '" + v + "'";
                ok = false;
            }
        } else if (a == "--frames") {
            // 0 is allowed and ends the run before its first frame. The default of -1, no limit,
            // cannot be typed.
            ok = number(o.frames, 0, 2147483647, "a whole number of frames");
        } else if (a == "--seed") {
            ok = number(o.seed, 0, 4294967295LL, "a whole number from 0 to 4294967295");
        } else if (a == "--scene") {
            ok = value(o.scene);
        } else if (a == "--data") {
            ok = value(o.dataDir);
        } else if (a == "--scenes") {
            ok = value(o.scenesDir);
        } else if (a == "--user-dir") {
            ok = value(o.userDir);
        } else if (a == "--screenshot") {
            ok = value(o.screenshotFile);
        } else if (a == "--screenshot-frame") {
            ok = number(o.screenshotFrame, 1, 2147483647, "a frame number from 1");
        } else if (a == "--replay") {
            ok = value(o.replayFile);
        } else if (a == "--record") {
            ok = value(o.recordFile);
        } else if (a == "--state-hash") {
            // Starts at 1 because 0 means off, and Session::step divides by this number.
            ok = number(o.stateHashEvery, 1, 2147483647, "a number of frames from 1");
        } else if (a == "--dump-state") {
            ok = value(o.dumpStateFile);
        } else if (a == "--log") {
            ok = value(o.logFile);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // Since --level also sets newGame, --level together with --continue is refused here too.
    if (o.newGame && o.continueGame) {
        error = "--new-game and --continue exclude each other";
        return std::nullopt;
    }
    return o;
}

} // namespace app
