#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Whether the earlier module below found the later one, at each point it asked.
struct Sightings {
    bool fromConstructor = true;
    bool fromConnect = false;
    bool fromDestructor = true;
};
Sightings g_seen;

struct LaterModule : System {
    explicit LaterModule(Engine&) {}
};
ENGINE_MODULE(LaterModule, 901)

struct EarlierModule : System {
    Engine& engine;
    explicit EarlierModule(Engine& e) : engine(e) {
        g_seen.fromConstructor = e.system<LaterModule>() != nullptr;
    }
    void connect() override { g_seen.fromConnect = engine.system<LaterModule>() != nullptr; }
    ~EarlierModule() override { g_seen.fromDestructor = engine.system<LaterModule>() != nullptr; }
};
ENGINE_MODULE(EarlierModule, 900)

class Modules : public testsupport::EngineTest {};

// The engine keeps the answer per type once every module exists: a module made later is not
// reported missing for good, and one that has gone is not reported present.
TEST_F(Modules, AModuleFindsTheOthersThatExistWhenItAsks) {
    EXPECT_FALSE(g_seen.fromConstructor);
    EXPECT_TRUE(g_seen.fromConnect);
    LaterModule* later = engine().system<LaterModule>();
    ASSERT_NE(later, nullptr);
    frames(1);
    EXPECT_EQ(engine().system<LaterModule>(), later);
    engine_.reset();
    EXPECT_FALSE(g_seen.fromDestructor);
}

} // namespace
