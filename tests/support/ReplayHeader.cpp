/*
 * Turns the header lines of a recording into the arguments of a headless run. readReplayHeader
 * fills the struct, replayArguments turns it into a command line for app::parseOptions, and
 * playBefore uses both to run an earlier recording. Callers run playBefore before starting their
 * own session, in the same user folder.
 */
#include "support/ReplayHeader.h"

#include "app/Session.h"
#include "engine/io/Files.h"
#include "engine/io/NumberText.h"

#include <sstream>

namespace testsupport {

bool readReplayHeader(const std::string& path, ReplayHeader& header, std::string& error) {
    const auto text = engine::io::readText(path);
    if (!text) {
        error = "cannot be read";
        return false;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // Other lines, the recorded input among them, are skipped; the prefix is three characters
        // long, which substr drops below.
        if (!line.starts_with("#! ")) continue;
        std::istringstream words(line.substr(3));
        std::string key, word;
        words >> key;
        std::vector<std::string> values;
        while (words >> word) values.push_back(word);
        if (key == "options") {
            header.options = values;
        } else if (key == "frames" && values.size() == 1) {
            // Text that is no number becomes 0, which the check after the loop rejects.
            header.frames = static_cast<int>(engine::io::parseInt(values[0]).value_or(0));
        } else if (key == "ends-in" && values.size() == 1) {
            header.endsIn = values[0];
        } else if (key == "hash" && values.size() == 2 && engine::io::parseInt(values[0])) {
            // Keyed by frame, so the order of the lines does not matter, and a repeated frame
            // keeps its last hash.
            header.hashes[static_cast<int>(*engine::io::parseInt(values[0]))] = values[1];
        } else if (key == "after" && values.size() == 2 && engine::io::parseInt(values[1]).value_or(0) > 0) {
            header.after = values[0];
            header.afterFrames = static_cast<int>(*engine::io::parseInt(values[1]));
        } else if (key != "hash-every") {
            // A known key with the wrong number of values also ends here, such as "#! frames"
            // alone. "hash-every" is accepted but not stored.
            error = "bad header line '" + line + "'";
            return false;
        }
    }
    // Success is read from the error text, which is not cleared here, so callers must pass it in
    // empty.
    if (header.frames <= 0 || header.hashes.empty()) error = "needs '#! frames N' and '#! hash' lines";
    return error.empty();
}

std::vector<std::string> replayArguments(const ReplayHeader& header, const std::string& path,
                                         const std::string& userDir) {
    std::vector<std::string> args = header.options;
    // The header's own options come first and the run's fixed ones follow; --frames makes the
    // session stop at the recorded length.
    args.insert(args.end(), {"--headless", "--replay", path, "--user-dir", userDir, "--log",
                             userDir + "/timelamp.log", "--frames", std::to_string(header.frames)});
    return args;
}

bool playBefore(const ReplayHeader& header, const std::string& userDir, std::string& error) {
    if (header.after.empty()) return true;
    const std::string path = replayPath(header.after);
    ReplayHeader first;
    if (!readReplayHeader(path, first, error)) {
        error = header.after + ": " + error;
        return false;
    }
    // Replaces the earlier recording's own length: one of 900 frames named with 300 runs with
    // --frames 300. Its own "after" line is not followed, so only one recording is played
    // beforehand.
    first.frames = header.afterFrames;
    const auto options = app::parseOptions(replayArguments(first, path, userDir), error);
    if (!options) return false;
    app::Session session(*options);
    if (session.start(error) != 0) return false;
    while (!session.done()) session.step();
    return session.finish();
}

std::string replayPath(const std::string& fileName) {
    return std::string(TIMELAMP_SOURCE_DIR) + "/tests/replays/" + fileName;
}

} // namespace testsupport
