#pragma once
// A component that writes each lifecycle call it receives into a shared trace.

#include "support/EngineFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"

#include <string>
#include <vector>

namespace coretest {

std::vector<std::string>& trace();

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder, engine::Component)

    std::string label = "r";
    ENGINE_FIELDS(label)

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& what) { trace().push_back(label + "." + what); }
};

// An engine with an empty active scene "Test" and a cleared trace.
class TraceTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::createScene("Test");
        trace().clear();
    }
};

} // namespace coretest
