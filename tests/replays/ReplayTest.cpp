// One test per recording in this folder (<scene>.rec, or <scene>.<scenario>.rec for more than one of a
// scene, named after the scene it plays): the game runs headless as the program runs it, from the
// recording's "#! options" with the recording as --replay, and its state hash must match every
// "#! hash <frame> <hash>" line; the run ends in the scene "#! ends-in" names (a recording that plays
// a level to its exit ends in the next one), by default its own. "#! after <recording> <frames>"
// plays another recording first in the same user folder (a run that continues from its checkpoint).
// scripts/replay-hashes rewrites the expected hashes after an intended change of the game state.

#include "support/EngineFixture.h"
#include "support/ReplayHeader.h"

#include "app/Session.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateHash.h"

#include <algorithm>
#include <filesystem>

namespace {

struct Replay {
    std::string name;  // the file's stem
    std::string scene; // the stem up to its first '.'
    std::string path;
};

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
    const Replay& replay = GetParam();
    testsupport::ReplayHeader header;
    std::string error;
    ASSERT_TRUE(testsupport::readReplayHeader(replay.path, header, error)) << replay.path << ": " << error;
    const std::string endsIn = header.endsIn.empty() ? replay.scene : header.endsIn;

    testsupport::TempDir user;
    const auto options =
        app::parseOptions(testsupport::replayArguments(header, replay.path, user.path()), error);
    ASSERT_TRUE(options) << replay.path << ": " << error;

    engine::Log::setEcho(false);
    ASSERT_TRUE(testsupport::playBefore(header, user.path(), error)) << replay.path << ": " << error;
    app::Session session(*options);
    ASSERT_EQ(session.start(error), 0) << error;
    while (!session.done()) {
        session.step();
        const int frame = session.engine().clock().frameCount;
        if (const auto it = header.hashes.find(frame); it != header.hashes.end()) {
            ASSERT_EQ(engine::formatStateHash(engine::stateHash(session.engine())), it->second)
                << replay.path << ": the state stops matching at frame " << frame;
        }
    }
    EXPECT_EQ(session.framesRun(), header.frames) << "the game quit early";
    ASSERT_NE(engine::SceneManager::activeScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), endsIn) << "where the recording ends up";
}

std::string testName(const ::testing::TestParamInfo<Replay>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Recordings, Replays, ::testing::ValuesIn(recordings()), testName);

} // namespace
