#pragma once
// Shared pieces of the anim tests: an engine on the fixture data, and a trace of state events.

#include "support/EngineFixture.h"

#include "engine/anim/AnimSystem.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonData.h"

#include <sstream>
#include <string>
#include <vector>

namespace animtest {

class AnimTest : public testsupport::EngineTest {
protected:
    AnimTest() : EngineTest(testsupport::testPath("fixtures/data")) {}

    static std::shared_ptr<const engine::anim::SkeletonData> hero() {
        return engine::anim::AnimSystem::current()->skeleton("hero");
    }
    int warnings(const std::string& text) const { return log_->count(text); }
};

// Every event of a state as "kind animation" lines ("event name int float string" for named events).
struct Trace {
    std::vector<std::string> lines;

    void attach(engine::anim::AnimationState& s) {
        using engine::anim::TrackEntry;
        s.onStart.add([this](TrackEntry& e) { lines.push_back("start " + e.animationName()); });
        s.onInterrupt.add([this](TrackEntry& e) { lines.push_back("interrupt " + e.animationName()); });
        s.onEnd.add([this](TrackEntry& e) { lines.push_back("end " + e.animationName()); });
        s.onDispose.add([this](TrackEntry& e) { lines.push_back("dispose " + e.animationName()); });
        s.onComplete.add([this](TrackEntry& e) { lines.push_back("complete " + e.animationName()); });
        s.onEvent.add([this](TrackEntry&, const engine::anim::EventData& ev) {
            std::ostringstream o;
            o << "event " << ev.name << " " << ev.intValue << " " << ev.floatValue << " " << ev.stringValue;
            lines.push_back(o.str());
        });
    }
    // The lines since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
};

} // namespace animtest
