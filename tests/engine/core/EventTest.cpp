/*
 * Checks what an event does when its handler list changes at awkward moments: during an invoke,
 * during a nested one, and when the owner of a handler is destroyed. Handlers append to a local
 * list, so the expected sequences show both who ran and in which order. A handler is removed by
 * the token add returned, or by its object and method.
 */
#include "support/EngineFixture.h"

#include "engine/core/Event.h"
#include "engine/core/Objects.h"

#include <gmock/gmock.h>

#include <memory>

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Only the owner test needs an engine and a scene. Its suite is named apart from Event because
// GoogleTest does not allow TEST and TEST_F in one suite.
class Events : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

TEST(Event, RemovalsDuringAnInvokeStopHandlersThatHaveNotRunAndNestedInvokesWork) {
    Event<int> e;
    std::vector<std::string> seen;
    // Declared before the handlers, which capture the tokens by reference and read them only when
    // they run.
    EventToken second{};
    EventToken third{};
    e.add([&](int v) {
        seen.push_back("first" + std::to_string(v));
        // The value check lets only the outer invoke start a nested one; otherwise the handler
        // would call itself without end.
        if (v == 1) {
            e.remove(third);
            e.invoke(2);
        }
    });
    second = e.add([&](int v) {
        seen.push_back("second" + std::to_string(v));
        if (v == 2) e.remove(second);
    });
    third = e.add([&](int v) { seen.push_back("third" + std::to_string(v)); });
    e.invoke(1);
    // The nested invoke runs first and second; second removed itself there, so the outer one skips it;
    // third was removed before either reached it.
    EXPECT_THAT(seen, ElementsAre("first1", "first2", "second2"));
    EXPECT_EQ(e.size(), 1u);
    seen.clear();
    e.invoke(3);
    EXPECT_THAT(seen, ElementsAre("first3"));
}

TEST(Event, RemoveDuringAnInvokeTakesTheMostRecentMatchIncludingOnesAddedMeanwhile) {
    struct Target {
        std::vector<std::string>* seen;
        void hit(int v) { seen->push_back("hit" + std::to_string(v)); }
    };
    std::vector<std::string> seen;
    Target t{&seen};
    Event<int> e;
    e.add(&t, &Target::hit);
    e.add([&](int v) {
        if (v != 1) return;
        e.add(&t, &Target::hit);
        EXPECT_TRUE(e.remove(&t, &Target::hit)); // the one just added
        EXPECT_TRUE(e.remove(&t, &Target::hit)); // the first, which has run already
        EXPECT_FALSE(e.remove(&t, &Target::hit));
    });
    e.invoke(1);
    e.invoke(2);
    EXPECT_THAT(seen, ElementsAre("hit1"));
}

// Counts the copies made of it.
struct CountingHandler {
    int* copies;
    CountingHandler(int* c) : copies(c) {}
    CountingHandler(const CountingHandler& o) : copies(o.copies) { ++*copies; }
    CountingHandler(CountingHandler&&) = default;
    void operator()(int) const {}
};

TEST(Event, InvokeCopiesNoHandler) {
    int copies = 0;
    Event<int> e;
    e.add(CountingHandler(&copies));
    // Copies made while adding are allowed; the baseline leaves them out.
    const int afterAdd = copies;
    for (int i = 0; i < 3; ++i) e.invoke(i);
    EXPECT_EQ(copies, afterAdd);
}

TEST_F(Events, HandlersOfDestroyedOwnersAreDroppedWithWhatTheyHold) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    GameObject& owner = GameObject::create("Owner");
    Event<int> invoked;
    Event<int> neverInvoked;
    invoked.add([held](int) {}, &owner);
    neverInvoked.add([held](int) {}, &owner);
    // From here on only the two lambdas keep the integer alive, so the weak pointer expires once
    // both events have let go of theirs.
    held.reset();
    destroyImmediate(owner);
    EXPECT_EQ(invoked.size(), 0u);
    invoked.invoke(1);
    // An event that is only ever added to sheds them as it grows.
    for (int i = 0; i < 16; ++i) neverInvoked.add([](int) {});
    EXPECT_TRUE(watch.expired());
    // The dropped handler is not counted: 16 additions leave 16.
    EXPECT_EQ(neverInvoked.size(), 16u);
}

} // namespace
