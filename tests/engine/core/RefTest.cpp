/*
 * Checks that a Ref reads null once its target is destroyed, and that Event follows its rules when
 * handlers are added, removed or lose their owner. Greeter serves both halves: as a component
 * reached through an interface, and as a member handler that appends to a vector owned by the
 * test. DestructorProbe looks at its own Refs while it is being destroyed. The fixture makes a
 * scene before each test, so objects can be created straight away.
 */
#include "support/EngineFixture.h"

#include "engine/core/Event.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string greet() const = 0;
};

struct Greeter : Component, IGreeter {
    ENGINE_COMPONENT(Greeter, Component)
    std::string greet() const override { return "hi"; }
    // Must be set before an event reaches onEvent, which uses it without a null check.
    std::vector<int>* calls = nullptr;
    void onEvent(int v) { calls->push_back(v); }
};
ENGINE_REGISTER(Greeter)

class Refs : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

TEST_F(Refs, ReadNullOnceTheTargetIsDestroyedEvenWhenTheSlotIsReused) {
    GameObject& g = GameObject::create("G");
    Greeter& c = g.addComponent<Greeter>();
    Ref<GameObject> rg(&g);
    Ref<Greeter> rc(&c);
    Ref<Transform> rt(&g.transform());
    // IGreeter is not a Component and sits at another address inside Greeter, yet this Ref must go
    // null with the rest.
    Ref<IGreeter> ri(static_cast<IGreeter*>(&c));
    ASSERT_TRUE(ri);
    EXPECT_EQ(ri->greet(), "hi");
    EXPECT_EQ(g.getComponent<IGreeter>(), static_cast<IGreeter*>(&c));
    destroy(g);
    // The checks wait for one frame, as destroy is not expected to act at once the way
    // destroyImmediate does below.
    engine().step();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    EXPECT_FALSE(ri);
    // A new object may take the freed slot; the old handle must not see it.
    for (int i = 0; i < 4; ++i) GameObject::create("N" + std::to_string(i));
    EXPECT_EQ(rg.get(), nullptr);
    EXPECT_EQ(rc.get(), nullptr);
}

TEST_F(Refs, ComponentDestroyLeavesTheObject) {
    GameObject& g = GameObject::create("G");
    Greeter& c = g.addComponent<Greeter>();
    Ref<Greeter> rc(&c);
    destroyImmediate(c);
    EXPECT_FALSE(rc);
    EXPECT_EQ(g.getComponent<Greeter>(), nullptr);
    // The one component left is the Transform, whose own destruction is refused with a log
    // message.
    EXPECT_EQ(g.components().size(), 1u);
    destroyImmediate(g.transform());
    EXPECT_TRUE(log_->contains("not allowed"));
}

// Records, from its destructor, whether Refs to other parts of its tree still resolve.
struct DestructorProbe : Component {
    ENGINE_COMPONENT(DestructorProbe, Component)
    Ref<GameObject> root;
    Ref<Component> sibling;
    std::vector<std::string>* resolved = nullptr;
    ~DestructorProbe() override {
        // A Ref that still resolves here leaves its name in the list, so an empty list means that
        // both were already null.
        if (root) resolved->push_back("root");
        if (sibling) resolved->push_back("sibling");
    }
};
ENGINE_REGISTER(DestructorProbe)

TEST_F(Refs, FreeingADetachedTreeNullsEveryRefInItBeforeTheFirstDestructor) {
    GameObject& root = GameObject::createDetached("Root");
    GameObject& child = GameObject::createDetached("Child");
    child.transform().setParent(&root.transform());
    auto& probe = child.addComponent<DestructorProbe>();
    Greeter& later = child.addComponent<Greeter>();
    std::vector<std::string> resolved;
    probe.root = &root;
    probe.sibling = &later;
    probe.resolved = &resolved;
    World::destroyDetached({&root});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(resolved.empty()) << resolved.front() << " was reachable while being torn down";
}

TEST(Event, RemoveTakesTheMostRecentMatchAndInvokeRunsOverASnapshot) {
    Event<int> e;
    std::vector<std::string> seen;
    EventToken a = e.add([&](int v) { seen.push_back("a" + std::to_string(v)); });
    // Declared before the handler is added, so that the handler can capture it by reference and
    // remove itself.
    EventToken b{};
    b = e.add([&](int v) {
        seen.push_back("b" + std::to_string(v));
        e.remove(b);
        e.add([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    // The first call runs a and b; b swaps itself for the late handler, which the snapshot leaves
    // out. The second call then runs a and late.
    e.invoke(1);
    e.invoke(2);
    EXPECT_THAT(seen, ElementsAre("a1", "b1", "a2", "late2"));
    EXPECT_TRUE(e.remove(a));
    EXPECT_FALSE(e.remove(a));
}

TEST_F(Refs, EventMemberHandlersMatchByIdentityAndSkipDestroyedOwners) {
    std::vector<int> calls;
    Greeter& one = GameObject::create("1").addComponent<Greeter>();
    Greeter& two = GameObject::create("2").addComponent<Greeter>();
    one.calls = two.calls = &calls;
    Event<int> e;
    e.add(&one, &Greeter::onEvent);
    e.add(&two, &Greeter::onEvent);
    e.add(&one, &Greeter::onEvent); // duplicates are allowed
    e.invoke(1);
    EXPECT_TRUE(e.remove(&one, &Greeter::onEvent)); // the most recent of the two
    e.invoke(2);
    destroyImmediate(two.gameObject());
    e.invoke(3);
    // Value 1 reaches one, two and one again; 2 reaches one and two after the removal; 3 reaches
    // only one, as two is gone.
    EXPECT_THAT(calls, ElementsAre(1, 1, 1, 2, 2, 3));
}

} // namespace
