// One test per recording in this folder (<scene>.rec, or <scene>.<scenario>.rec for more than one of a
// scene, named after the scene it plays): the game runs headless as the program runs it, from the
// recording's "#! options" with the recording as --replay, and its state hash must match every
// "#! hash <frame> <hash>" line; the run ends in the scene "#! ends-in" names (a recording that plays
// a level to its exit ends in the next one), by default its own.
// scripts/replay-hashes rewrites the expected hashes after an intended change of the game state.

#include "support/EngineFixture.h"

#include "app/Session.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"
#include "engine/io/Files.h"
#include "engine/io/NumberText.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

struct Replay {
    std::string name;  // the file's stem
    std::string scene; // the stem up to its first '.'
    std::string path;
    std::string endsIn;
    std::vector<std::string> options;
    int frames = 0;
    std::map<int, std::string> hashes; // frame -> 16 hex digits
};

// The "#! key value" lines of a recording; false with `error` when one is missing or malformed.
bool readHeader(Replay& replay, std::string& error) {
    const auto text = engine::io::readText(replay.path);
    if (!text) {
        error = "cannot be read";
        return false;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.starts_with("#! ")) continue;
        std::istringstream words(line.substr(3));
        std::string key, word;
        words >> key;
        std::vector<std::string> values;
        while (words >> word) values.push_back(word);
        if (key == "options") {
            replay.options = values;
        } else if (key == "frames" && values.size() == 1) {
            replay.frames = static_cast<int>(engine::io::parseInt(values[0]).value_or(0));
        } else if (key == "ends-in" && values.size() == 1) {
            replay.endsIn = values[0];
        } else if (key == "hash" && values.size() == 2 && engine::io::parseInt(values[0])) {
            replay.hashes[static_cast<int>(*engine::io::parseInt(values[0]))] = values[1];
        } else if (key != "hash-every") {
            error = "bad header line '" + line + "'";
            return false;
        }
    }
    if (replay.endsIn.empty()) replay.endsIn = replay.scene;
    if (replay.frames <= 0 || replay.hashes.empty()) error = "needs '#! frames N' and '#! hash' lines";
    return error.empty();
}

std::vector<Replay> recordings() {
    std::vector<Replay> out;
    for (const auto& entry : std::filesystem::directory_iterator(TIMELAMP_TEST_DIR))
        if (entry.path().extension() == ".rec") {
            Replay r;
            r.name = entry.path().stem().string();
            r.scene = r.name.substr(0, r.name.find('.'));
            r.path = entry.path().string();
            out.push_back(r);
        }
    std::sort(out.begin(), out.end(), [](const Replay& a, const Replay& b) { return a.name < b.name; });
    return out;
}

// Names the recording when gtest shows a parameter.
void PrintTo(const Replay& replay, std::ostream* out) { *out << replay.path; }

class Replays : public ::testing::TestWithParam<Replay> {};

TEST_P(Replays, StateHashMatchesAtEveryRecordedFrame) {
    Replay replay = GetParam();
    std::string error;
    ASSERT_TRUE(readHeader(replay, error)) << replay.path << ": " << error;

    testsupport::TempDir user;
    std::vector<std::string> args = replay.options;
    args.insert(args.end(), {"--headless", "--replay", replay.path, "--user-dir", user.path(), "--log",
                             user.path() + "/timelamp.log", "--frames", std::to_string(replay.frames)});
    const auto options = app::parseOptions(args, error);
    ASSERT_TRUE(options) << replay.path << ": " << error;

    engine::Log::setEcho(false);
    app::Session session(*options);
    ASSERT_EQ(session.start(error), 0) << error;
    while (!session.done()) {
        session.step();
        const int frame = session.engine().clock().frameCount;
        if (const auto it = replay.hashes.find(frame); it != replay.hashes.end()) {
            ASSERT_EQ(engine::formatStateHash(engine::stateHash(session.engine())), it->second)
                << replay.path << ": the state stops matching at frame " << frame;
        }
    }
    EXPECT_EQ(session.framesRun(), replay.frames) << "the game quit early";
    ASSERT_NE(engine::SceneManager::activeScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), replay.endsIn) << "where the recording ends up";
}

std::string testName(const ::testing::TestParamInfo<Replay>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Recordings, Replays, ::testing::ValuesIn(recordings()), testName);

} // namespace
