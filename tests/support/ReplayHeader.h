#pragma once
// The "#! key value" header lines of an input recording under tests/replays/: the program options of
// its run, its length in frames, where it ends up and the state hashes expected at chosen frames.

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ReplayHeader {
    std::vector<std::string> options;
    int frames = 0;
    std::string endsIn;                // empty: the recording's own scene
    std::map<int, std::string> hashes; // frame -> 16 hex digits
    // "#! after <recording> <frames>": that recording (under tests/replays/) plays first, for so many
    // frames, in the same user folder, so this one can start from what it left (a checkpoint).
    std::string after;
    int afterFrames = 0;
};

// Reads the header of the recording at `path`; false with `error` when the file cannot be read or a
// header line is missing or malformed.
bool readReplayHeader(const std::string& path, ReplayHeader& header, std::string& error);

// The program arguments of a headless run of the recording at `path` as its header describes it, with
// `userDir` as the user folder (and its log file).
std::vector<std::string> replayArguments(const ReplayHeader& header, const std::string& path,
                                         const std::string& userDir);

// Plays the recording the header names in "#! after" (if any) in `userDir` up to its frame count,
// unchecked; false with `error` when it cannot be read or started.
bool playBefore(const ReplayHeader& header, const std::string& userDir, std::string& error);

// The recording's path under tests/replays/.
std::string replayPath(const std::string& fileName);

} // namespace testsupport
