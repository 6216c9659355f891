/*
 * Drives an engine frame by frame and checks which component callbacks run, in what order and
 * when. Recorder components append "label.callback" entries to one shared trace, which the fixture
 * clears after it has made a scene and which the tests read back whole or per label. Objects made
 * with create are live at once, so awake and onEnable run inside addComponent; objects made with
 * createDetached get no callbacks until World::attach, which leaves time to set them up.
 */
#include "Recorder.h"
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"

#include <gmock/gmock.h>

using namespace engine;
using coretest::Recorder;
using coretest::trace;
using ::testing::ElementsAre;

namespace {

class Lifecycle : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        trace().clear();
    }
    // The label is set only after addComponent returns. On a live object awake and onEnable have
    // already been recorded by then, under the initial label "r", so of(label) shows them only for
    // objects that were detached or inactive when the component was added.
    static Recorder& add(GameObject& g, const std::string& label) {
        auto& r = g.addComponent<Recorder>();
        r.label = label;
        return r;
    }
    // The entries of one label without the label; fixed updates left out (their count depends on timing).
    static std::vector<std::string> of(const std::string& label) {
        // rfind with position 0 matches only at the start of an entry, and the dot keeps a label
        // from matching a longer one that begins with it. For label "c", "c.update" gives
        // "update".
        std::vector<std::string> out;
        for (const auto& s : trace())
            if (s.rfind(label + ".", 0) == 0 && s != label + ".fixedUpdate")
                out.push_back(s.substr(label.size() + 1));
        return out;
    }
};

TEST_F(Lifecycle, CallsRunInOrderAndDestroyWaitsForTheEndOfTheFrame) {
    GameObject& g = GameObject::create("A");
    Recorder& r = g.addComponent<Recorder>();
    // Awake runs from addComponent, before the label could be set.
    r.label = "a";
    engine().step();
    // The Ref turns false once the component is gone, while the plain reference r would dangle
    // after the second step.
    Ref<Recorder> ref(&r);
    destroy(g);
    EXPECT_TRUE(ref) << "destroy takes effect at the end of the frame";
    // The object still gets a full frame after destroy: update and lateUpdate run before onDisable
    // and onDestroy.
    engine().step();
    EXPECT_FALSE(ref);
    EXPECT_THAT(trace(),
                ElementsAre("r.awake", "r.onEnable", "a.start", "a.update", "a.lateUpdate", "a.fixedUpdate",
                            "a.update", "a.lateUpdate", "a.onDisable", "a.onDestroy"));
}

TEST_F(Lifecycle, StartWaitsUntilAnInactiveObjectIsFirstActivated) {
    // Detached, so that the object can be made inactive before any callback has a chance to run.
    GameObject& g = GameObject::createDetached("Inactive");
    g.setActive(false);
    add(g, "i");
    World::current().attach({&g}, *SceneManager::activeScene());
    frames(3);
    EXPECT_TRUE(of("i").empty()) << "no callback while the object was never active";
    g.setActive(true);
    // awake and onEnable run inside setActive itself; start waits for the next step.
    EXPECT_THAT(of("i"), ElementsAre("awake", "onEnable"));
    engine().step();
    EXPECT_THAT(of("i"), ElementsAre("awake", "onEnable", "start", "update", "lateUpdate"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivationDoesNotAwakeAgain) {
    GameObject& parent = GameObject::create("P");
    GameObject& child = GameObject::create("C");
    child.transform().setParent(&parent.transform());
    add(child, "c");
    engine().step();
    // Drops the entries of the first frame, so that a second awake or start after reactivation
    // would stand out in the list below.
    trace().clear();
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // This frame must leave no entry: the list below holds a single update, which belongs to the
    // step after reactivation.
    engine().step();
    parent.setActive(true);
    engine().step();
    EXPECT_THAT(of("c"), ElementsAre("onDisable", "onEnable", "update", "lateUpdate"));
}

TEST_F(Lifecycle, DisabledComponentGetsAwakeButNoUpdates) {
    GameObject& g = GameObject::createDetached("G");
    Recorder& r = add(g, "d");
    // Switched off before attach. The awake call needs only an active object, while onEnable and
    // start also need an enabled component.
    r.setEnabled(false);
    World::current().attach({&g}, *SceneManager::activeScene());
    frames(2);
    EXPECT_THAT(of("d"), ElementsAre("awake"));
    r.setEnabled(true);
    engine().step();
    EXPECT_THAT(of("d"), ElementsAre("awake", "onEnable", "start", "update", "lateUpdate"));
}

TEST_F(Lifecycle, DestroyImmediateNullsRefsAtOnceAndDelayedDestroyWaits) {
    GameObject& a = GameObject::create("A");
    GameObject& b = GameObject::create("B");
    Ref<GameObject> ra(&a), rb(&b);
    destroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_EQ(find("A"), nullptr);
    destroy(b, 0.1f);
    frames(8); // 8/90 s < 0.1 s
    EXPECT_TRUE(rb);
    // Ten frames make 10/90 s, about 0.111 s, which is past the delay of 0.1 s.
    frames(2);
    EXPECT_FALSE(rb);
}

TEST_F(Lifecycle, UpdatesFollowExecutionOrderThenCreation) {
    // Transform is registered with a low order; Recorder with the default 0: creation order decides.
    GameObject& g1 = GameObject::create("1");
    GameObject& g2 = GameObject::create("2");
    // The components are added in the opposite order to their objects, which shows that the
    // creation of the component counts and not that of its GameObject.
    add(g2, "second");
    add(g1, "first");
    engine().step();
    std::vector<std::string> updates;
    for (const auto& s : trace())
        if (s.find(".update") != std::string::npos) updates.push_back(s);
    EXPECT_THAT(updates, ElementsAre("second.update", "first.update"));
}

TEST_F(Lifecycle, ComponentRemovedDuringUpdateOfAnotherIsSkippedSafely) {
    struct Killer : Recorder {
        Ref<GameObject> victim;
        void update() override {
            if (victim) destroyImmediate(*victim);
        }
    };
    GameObject& k = GameObject::create("K");
    GameObject& v = GameObject::create("V");
    // Added under Recorder's type, which the local struct inherits, as it declares none of its
    // own.
    auto* killer = new Killer();
    k.addComponent(Recorder::staticType(), killer);
    add(v, "v");
    killer->victim = &v;
    // All pending starts run before the first update, so the victim has started by the time the
    // killer's update destroys it.
    engine().step();
    // The killer updates first (created first), so the victim never gets an update.
    EXPECT_THAT(of("v"), ElementsAre("start", "onDisable", "onDestroy"));
}

TEST_F(Lifecycle, StartsFollowCreationAndOneDestroyedByAnEarlierStartNeverStarts) {
    struct Killer : Recorder {
        Ref<GameObject> victim;
        // Calls the base first so that "k.start" is recorded before the victim goes.
        void start() override {
            Recorder::start();
            if (victim) destroyImmediate(*victim);
        }
    };
    // Created in the order the labels say; the victim sits between the killer and a bystander.
    GameObject& k = GameObject::create("K");
    auto* killer = new Killer();
    k.addComponent(Recorder::staticType(), killer);
    killer->label = "k";
    GameObject& v = GameObject::create("V");
    add(v, "v");
    // The bystander shows that the pass over pending starts goes on past the removed entry.
    add(GameObject::create("B"), "b");
    killer->victim = &v;
    engine().step();
    std::vector<std::string> starts;
    for (const auto& s : trace())
        if (s.ends_with(".start")) starts.push_back(s);
    EXPECT_THAT(starts, ElementsAre("k.start", "b.start"));
    // The victim's awake and onEnable did run, but inside addComponent and so under the label "r".
    EXPECT_THAT(of("v"), ElementsAre("onDisable", "onDestroy"));
}

} // namespace

namespace {

// Records, in its awake, which of the objects named in `look` lookups find active.
struct Looker : public Component {
    ENGINE_COMPONENT(Looker, Component)
    std::vector<std::string> look;
    std::vector<std::string> seen;
    void awake() override {
        // Names that find nothing are skipped, so seen keeps the order of look.
        for (const std::string& name : look)
            if (GameObject* g = find(name); g && g->activeInHierarchy()) seen.push_back(name);
    }
};
ENGINE_REGISTER(Looker)

TEST_F(Lifecycle, AwakeOfAnAttachedSceneSeesEveryObjectThatComesInActiveButNotAnInactiveOne) {
    GameObject& first = GameObject::createDetached("First");
    GameObject& child = GameObject::createDetached("Child");
    child.transform().setParent(&first.transform());
    GameObject& later = GameObject::createDetached("Later");
    GameObject& laterChild = GameObject::createDetached("LaterChild");
    laterChild.transform().setParent(&later.transform());
    GameObject& off = GameObject::createDetached("Off");
    off.setActive(false);
    Looker& looker = first.addComponent<Looker>();
    // Must be filled before attach, because awake reads it there.
    looker.look = {"First/Child", "Later", "Later/LaterChild", "Off"};
    Looker& childLooker = child.addComponent<Looker>();
    childLooker.look = {"First", "Later"};
    // Only roots are passed; children come in with their parents. First stands before Later in the
    // list yet its awake must find Later, so every object has to be in place and active before the
    // first awake runs.
    World::current().attach({&first, &later, &off}, *SceneManager::activeScene());
    EXPECT_THAT(looker.seen, ElementsAre("First/Child", "Later", "Later/LaterChild"));
    EXPECT_THAT(childLooker.seen, ElementsAre("First", "Later"));
    EXPECT_FALSE(off.activeInHierarchy());
}

} // namespace
