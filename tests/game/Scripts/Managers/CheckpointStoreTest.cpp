#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DurableWriter.h"
#include "engine/io/FileUnit.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
using namespace Veskal;

namespace {

// Files its version under a key that names the version, so each of the three files tells which
// checkpoint it belongs to.
struct Versioned : LevelObject {
    ENGINE_COMPONENT(Versioned, LevelObject)
    int version = 0;
    void Save() override { _WriteAllText("k" + std::to_string(version), std::to_string(version)); }
};
ENGINE_REGISTER(Versioned)

constexpr const char* level = "K_Level";

// A level with a store, a game controller and one versioned object.
struct KillLevel {
    LevelController* lc;
    GameController* gc;
    Versioned* object;
    KillLevel() {
        SceneManager::createScene(level);
        lc = &GameObject::create("Store").addComponent<LevelController>();
        GameObject& g = GameObject::create("GC");
        g.setTag("GameController");
        gc = &g.addComponent<GameController>();
        object = &GameObject::create("Versioned").addComponent<Versioned>();
        lc->Init(false);
    }
    void save(int version) {
        gc->currentlevel = version;
        object->version = version;
        lc->Save();
    }
};

// Saves checkpoints with rising versions until killed; says "ready" once the first is down.
[[noreturn]] void saveUntilKilled(const std::string& userDir, int readyPipe) {
    Log::setEcho(false);
    EngineOptions o;
    o.dataDir = testsupport::repoData();
    o.userDir = userDir;
    o.logToFile = false;
    Engine engine(o);
    KillLevel store;
    store.save(1);
    const char ready = 'r';
    if (::write(readyPipe, &ready, 1) != 1) ::_exit(2);
    for (int version = 2;; ++version) store.save(version);
}

// The version a file holds: the first number in it, or -1 when it is missing or not whole JSON.
int versionIn(const std::string& path, const char* shape) {
    const auto text = io::readText(path);
    if (!text) return -1;
    int version = -1;
    char tail = 0;
    const std::string format = std::string(shape) + "%c";
    if (std::sscanf(text->c_str(), format.c_str(), &version, &tail) != 2 || tail != '}') return -1;
    return version;
}

// A folder on a memory file system when there is one: a killed process dies only once its fsync in
// flight is done, which on a busy disk takes long enough to slow the trials tenfold. The renames,
// which decide what a kill leaves, behave the same there.
class KillFolder {
public:
    KillFolder() {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code error;
        const auto base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        path_ = (base / ("timelamp-kill-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_, error);
    }
    ~KillFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(CheckpointKill, AKilledSaveLeavesEveryFileWholeAndOneCheckpointAfterRecovery) {
    Log::setEcho(false);
    KillFolder dir;
    const std::string persistent = io::join(dir.path(), "persistent");
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int previous = 0;
    constexpr int trials = 400;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            saveUntilKilled(dir.path(), pipe[1]);
        }
        ::close(pipe[1]);
        char ready = 0;
        const bool started = ::read(pipe[0], &ready, 1) == 1;
        ::close(pipe[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the child died before its first checkpoint";

        ASSERT_TRUE(io::recoverUnit(io::join(persistent, "checkpoint.journal")));
        // The parent must not hold the writer's thread across the next fork.
        io::DurableWriter::shared().stop();
        const int last = versionIn(dir.path() + "/persistentlast", R"({"n":%d)");
        const int keys = versionIn(io::join(persistent, std::string(level) + "_a"), R"({"List":["k%d"])");
        const int records = versionIn(io::join(persistent, std::string(level) + "_c"), R"({"List":["%d"])");
        ASSERT_GE(last, 1);
        ASSERT_EQ(keys, last);
        ASSERT_EQ(records, last);
        previous = last;
    }
    EXPECT_GE(previous, 1);
}

class CheckpointStore : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        store = std::make_unique<KillLevel>();
        store->save(7);
        base = io::join(io::persistentDataPath(), level);
    }
    void TearDown() override {
        store.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<KillLevel> store;
    std::string base;
};

// Files that are there but hold no checkpoint are kept aside, and the level starts over at once.
TEST_F(CheckpointStore, FilesThatAreNoCheckpointAreKeptAsideAndTheLevelStartsFresh) {
    struct Case {
        const char* name;
        void (*damage)(const std::string& base);
    };
    const Case cases[] = {
        {"keys do not parse", [](const std::string& b) { io::writeTextAtomic(b + "_a", "{"); }},
        {"records alone", [](const std::string& b) { io::remove(b + "_a"); }},
        {"records too large",
         [](const std::string& b) {
             io::writeTextAtomic(b + "_c", R"({"List":[")" + std::string(5 << 20, 'x') + R"("]})");
         }},
        {"keys are a FIFO",
         [](const std::string& b) {
             io::remove(b + "_a");
             ::mkfifo((b + "_a").c_str(), 0666);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* s : {"_a", "_c", "_a.damaged", "_c.damaged"}) io::remove(base + s);
        store->save(7);
        c.damage(base);
        log_->clear();
        store->object->version = 0;
        store->lc->Init(true);
        EXPECT_EQ(log_->count(LogLevel::Warning), 1);
        EXPECT_TRUE(io::exists(base + "_c.damaged"));
        EXPECT_EQ(io::exists(base + "_a.damaged"), std::string(c.name) != "records alone");
        EXPECT_EQ(versionIn(base + "_c", R"({"List":["%d"])"), 0) << "a fresh checkpoint is taken";
    }
}

// A read error says nothing about the checkpoint: its files stay untouched while the level plays on.
TEST_F(CheckpointStore, FilesThatCannotBeReadAreLeftUntouchedUntilTheyCanBe) {
    const std::string records = *io::readText(base + "_c");
    io::remove(base + "_a");
    ASSERT_EQ(::symlink("K_Level_a", (base + "_a").c_str()), 0); // a loop: open fails with ELOOP
    const std::string last = *io::readText(LevelController::LastFilePath());
    log_->clear();
    store->lc->Init(true);
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
    store->save(8);
    EXPECT_EQ(io::readText(base + "_c"), records) << "no checkpoint is taken over unreadable files";
    EXPECT_EQ(io::readText(LevelController::LastFilePath()), last);
    EXPECT_FALSE(io::exists(base + "_c.damaged"));

    io::remove(base + "_a");
    io::writeTextAtomic(base + "_a", R"({"List":["k7"]})");
    store->lc->Init(true);
    store->save(9);
    EXPECT_EQ(versionIn(base + "_c", R"({"List":["%d"])"), 9) << "readable again, the level saves again";
}

} // namespace
