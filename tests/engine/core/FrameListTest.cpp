/*
 * Checks which components the engine calls in a frame, and in what order. The first tests compare
 * the callbacks a type is known to override with what it and its bases declare. The others run
 * frames and read back what components noted, either in the shared trace or in Counted's own list.
 * Order is by the execution order given at registration, then by creation.
 */
#include "Recorder.h"
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

using namespace engine;
using ::testing::ElementsAre;

namespace {

using FrameLists = coretest::TraceTest;

// Each declares a different mix of the calls the engine filters on.
struct OnlyLate : Component {
    ENGINE_COMPONENT(OnlyLate, Component)
    void lateUpdate() override {}
};
ENGINE_REGISTER(OnlyLate)

struct HiddenUpdate : Component {
    ENGINE_COMPONENT(HiddenUpdate, Component)
    int updates = 0;

private:
    // Private on purpose: the engine must find and call an override whatever its access.
    void update() override { ++updates; }
};
ENGINE_REGISTER(HiddenUpdate)

struct Listener : Component {
    ENGINE_COMPONENT(Listener, Component)
    void onTriggerEnter(physics::Collider2D&) override {}
    void onCollisionExit(const physics::Collision2D&) override {}
};
ENGINE_REGISTER(Listener)

// Overrides nothing itself: everything comes from Recorder.
struct QuietRecorder : coretest::Recorder {
    ENGINE_COMPONENT(QuietRecorder, coretest::Recorder)
};
ENGINE_REGISTER(QuietRecorder)

TEST_F(FrameLists, OverridesFollowWhatTheTypeAndItsBasesBelowComponentDeclare) {
    GameObject& g = GameObject::create("G");
    struct Case {
        const Component* component;
        std::set<Callback> expected;
    };
    const Case cases[] = {
        {&g.transform(), {}},
        {&g.addComponent<OnlyLate>(), {Callback::LateUpdate}},
        {&g.addComponent<HiddenUpdate>(), {Callback::Update}},
        {&g.addComponent<Listener>(), {Callback::TriggerEnter, Callback::CollisionExit}},
        {&g.addComponent<QuietRecorder>(), {Callback::FixedUpdate, Callback::Update, Callback::LateUpdate}},
    };
    // Runs through all callbacks up to PointerClick, so a callback reported without being declared
    // fails as well as a missing one. Enumerators placed after PointerClick would not be covered.
    for (const Case& c : cases)
        for (int k = 0; k <= static_cast<int>(Callback::PointerClick); ++k) {
            const auto call = static_cast<Callback>(k);
            EXPECT_EQ(c.component->overrides(call), c.expected.contains(call))
                << c.component->typeInfo().name << " call " << k;
        }
}

TEST_F(FrameLists, InheritedAndNonPublicOverridesAreCalled) {
    GameObject& g = GameObject::create("G");
    auto& hidden = g.addComponent<HiddenUpdate>();
    g.addComponent<QuietRecorder>().label = "q";
    frames(2);
    EXPECT_EQ(hidden.updates, 2);
    EXPECT_THAT(coretest::trace(), ::testing::IsSupersetOf({"q.update", "q.lateUpdate"}));
}

// Counts its updates and its place in the frame's order.
struct Counted : Component {
    ENGINE_COMPONENT(Counted, Component)
    static std::vector<const Counted*>& seen() {
        static std::vector<const Counted*> s;
        return s;
    }
    int updates = 0;
    void update() override {
        ++updates;
        seen().push_back(this);
    }
};
ENGINE_REGISTER(Counted)

struct CountedEarly : Counted {
    // Inherits update, so its calls land in the same list as those of its base, while its
    // execution order of -5 puts it ahead.
    ENGINE_COMPONENT(CountedEarly, Counted)
};
ENGINE_REGISTER(CountedEarly, -5)

// Objects come and go, are disabled and re-enabled, in the middle and at the ends of the lists, over
// many frames; each frame every enabled started component updates once, in (order, creation) order.
TEST_F(FrameLists, ChurnKeepsEveryListedComponentOnceAndInOrder) {
    // Entries stay after their object is destroyed and then yield null, hence the checks before
    // use below. As nothing is erased, the size passed to next is never zero.
    std::vector<Ref<Counted>> all;
    std::map<const Counted*, int> createdAt;
    int created = 0;
    auto spawn = [&](bool early) {
        GameObject& g = GameObject::create("C");
        Counted& c = early ? g.addComponent<CountedEarly>() : g.addComponent<Counted>();
        // A new component may get the address of a destroyed one; assigning here replaces the old
        // number.
        createdAt[&c] = created++;
        all.emplace_back(&c);
    };
    for (int i = 0; i < 40; ++i) spawn(i % 7 == 0);
    // A fixed seed makes each run repeat the same operations, so a failing frame number can be
    // reproduced. The multiplication wraps at 32 bits, which is well defined for unsigned values.
    // The low 8 bits are shifted out because they repeat with short periods in such a generator.
    std::uint32_t rng = 12345;
    auto next = [&](std::uint32_t n) {
        rng = rng * 1664525u + 1013904223u;
        return (rng >> 8) % n;
    };
    for (int frame = 0; frame < 60; ++frame) {
        for (int op = 0; op < 6; ++op) {
            Counted* c = all[next(static_cast<std::uint32_t>(all.size()))].get();
            // The later frames only take away, so the lists thin out and get squeezed.
            switch (frame < 30 ? next(4) : 1 + next(3)) {
            case 0: spawn(next(3) == 0); break;
            case 1:
                if (c) destroyImmediate(c->gameObject());
                break;
            case 2:
                if (c) c->setEnabled(!c->enabled());
                break;
            case 3:
                if (c) c->gameObject().setActive(!c->gameObject().activeSelf());
                break;
            }
        }
        // Every component enabled on an active object starts, if it has not, and updates this frame.
        std::vector<const Counted*> expected;
        for (const auto& r : all)
            if (Counted* c = r.get(); c && c->isActiveAndEnabled()) expected.push_back(c);
        Counted::seen().clear();
        engine().step();
        std::vector<const Counted*> seen = Counted::seen();
        std::set<const Counted*> unique(seen.begin(), seen.end());
        // Three checks together pin the list down: no component appears twice, none that is
        // inactive appears, and none that was expected is absent.
        ASSERT_EQ(unique.size(), seen.size()) << "a component updated twice in frame " << frame;
        for (const Counted* c : seen) EXPECT_TRUE(c->isActiveAndEnabled()) << "frame " << frame;
        for (const Counted* c : expected)
            EXPECT_TRUE(unique.contains(c)) << "a listed component missed its update in frame " << frame;
        for (std::size_t i = 1; i < seen.size(); ++i) {
            const auto key = [&](const Counted* c) {
                return std::pair(c->typeInfo().executionOrder, createdAt[c]);
            };
            // Strictly less, since creation numbers differ. A CountedEarly made 30th has key (-5,
            // 29) and precedes another with (-5, 35), and both come before a Counted of higher
            // execution order, however early that was made.
            ASSERT_LT(key(seen[i - 1]), key(seen[i])) << "frame " << frame;
        }
    }
}

// Recorders of a low and a high execution order.
struct Early : coretest::Recorder {
    ENGINE_COMPONENT(Early, coretest::Recorder)
};
ENGINE_REGISTER(Early, -20)

struct Late : coretest::Recorder {
    ENGINE_COMPONENT(Late, coretest::Recorder)
};
ENGINE_REGISTER(Late, 20)

TEST_F(FrameLists, TheTypesExecutionOrderComesBeforeCreationInEveryPhase) {
    Time::setTargetFrameRate(50); // one fixed step a frame
    // Created in the reverse of the expected order, so going by creation alone would fail.
    GameObject::create("A").addComponent<Late>().label = "late";
    GameObject::create("B").addComponent<coretest::Recorder>().label = "plain";
    GameObject::create("C").addComponent<Early>().label = "early";
    coretest::trace().clear();
    // Two frames are needed because fixed updates do not reach a component in the frame in which
    // it starts.
    frames(2);
    std::map<std::string, std::vector<std::string>> byPhase;
    for (const std::string& s : coretest::trace()) {
        // Entries read label.phase, so "early.update" files "early" under "update".
        const auto dot = s.find('.');
        byPhase[s.substr(dot + 1)].push_back(s.substr(0, dot));
    }
    for (const char* phase : {"start", "fixedUpdate", "update", "lateUpdate"}) {
        std::vector<std::string> once = byPhase[phase];
        // Keeps the first round of calls: update has six entries after two frames, start only
        // three. Too short a list is padded with empty strings and then fails the match.
        once.resize(3);
        EXPECT_THAT(once, ElementsAre("early", "plain", "late")) << phase;
    }
}

} // namespace
