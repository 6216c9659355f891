/*
 * Checks the type information that the ENGINE_ macros build for a class: its chain of bases, its
 * fields and the methods that can be called by name. Dog derives from Animal and repeats one of
 * its field names, which shows how lookups treat a chain. Each method appends to calls, so a test
 * can see which one ran and with what converted argument. The registry test uses hand-made
 * TypeInfo objects in place of real classes.
 */
#include "support/EngineFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// The base half of the chain; Dog inherits its fields, its methods and the calls list.
class Animal : public Component {
    ENGINE_COMPONENT(Animal, Component)
    int legs = 4;
    std::string sound;
    ENGINE_FIELDS(legs, sound)

    std::vector<std::string> calls;
    void speak() { calls.push_back("speak"); }
};
ENGINE_REGISTER(Animal)
ENGINE_METHODS(Animal, speak)

enum class Pace { Walk, Run };

class Dog : public Animal {
    ENGINE_COMPONENT(Dog, Animal)
    float tail = 1;
    std::string sound = "woof"; // hides the base field of the same name
    ENGINE_FIELDS(tail, sound)

    void fetch(int times) { calls.push_back("fetch " + std::to_string(times)); }
    void rename(const std::string& name) { calls.push_back("rename " + name); }
    void setPace(Pace pace) { calls.push_back(pace == Pace::Run ? "run" : "walk"); }
    // A null leader is a valid argument and is recorded as "nobody".
    void follow(GameObject* leader) { calls.push_back("follow " + (leader ? leader->name() : "nobody")); }
    void wag(float speed) { calls.push_back("wag " + std::to_string(static_cast<int>(speed))); }
    // Split by a one-frame wait, so a test can tell the first run from the resumed one.
    Routine bark() {
        calls.push_back("bark");
        co_await wait::nextFrame();
        calls.push_back("bark again");
    }
    Routine howl(int times) {
        calls.push_back("howl " + std::to_string(times));
        co_return;
    }
};
// The second argument is the execution order that the type information reports.
ENGINE_REGISTER(Dog, 5)
ENGINE_METHODS(Dog, fetch, rename, setPace, follow, wag, bark, howl)

TEST(TypeInfo, ChainQueriesSeeBaseFieldsAndMethods) {
    const TypeInfo& dog = Dog::staticType();
    EXPECT_TRUE(dog.isA(Animal::staticType()));
    EXPECT_TRUE(dog.isA(Component::staticType()));
    // The relation runs one way: a base is not one of its derived types.
    EXPECT_FALSE(Animal::staticType().isA(dog));
    EXPECT_EQ(dog.executionOrder, 5);
    EXPECT_NE(dog.create, nullptr);

    std::vector<std::string> names;
    for (const auto& [declaring, field] : dog.allFields())
        names.push_back(declaring->name + "." + field->name);
    // Base fields come first, each class in its declared order. Both fields named "sound" are
    // listed, since hiding does not remove the base one.
    EXPECT_EQ(names, (std::vector<std::string>{"Animal.legs", "Animal.sound", "Dog.tail", "Dog.sound"}));

    const TypeInfo* declaring = nullptr;
    ASSERT_NE(dog.findField("legs", &declaring), nullptr);
    EXPECT_EQ(declaring, &Animal::staticType());
    // For a name that occurs twice, the most derived class wins, and the out parameter tells which
    // class declared the match.
    ASSERT_NE(dog.findField("sound", &declaring), nullptr);
    EXPECT_EQ(declaring, &dog);
    EXPECT_EQ(dog.findField("nose"), nullptr);

    EXPECT_NE(dog.findMethod("speak"), nullptr);
    EXPECT_NE(dog.findMethod("fetch"), nullptr);
    // Lookups go from a class up to its bases, never down to derived classes.
    EXPECT_EQ(Animal::staticType().findMethod("fetch"), nullptr);
    EXPECT_EQ(dog.findMethod("sit"), nullptr);
}

TEST(TypeRegistry, FindsTypesByNameAndIgnoresASecondTypeOfTheSameName) {
    EXPECT_EQ(TypeRegistry::find("Dog"), &Dog::staticType());
    EXPECT_EQ(TypeRegistry::find("Cat"), nullptr);

    // Static because the registry keeps the address itself, which must stay valid after this test
    // has ended.
    static TypeInfo first;
    first.name = "Twin";
    static TypeInfo second;
    second.name = "Twin";
    // Collects the log output from here on, so that the warnings of the calls below can be
    // counted.
    Log::Capture log;
    const std::size_t count = TypeRegistry::all().size();
    TypeRegistry::add(first);
    // Adding the same object again is silent and changes nothing. Only the different object with
    // the same name is reported, so three calls give one new entry and one message.
    TypeRegistry::add(first);
    TypeRegistry::add(second);
    EXPECT_EQ(TypeRegistry::find("Twin"), &first);
    EXPECT_EQ(TypeRegistry::all().size(), count + 1);
    EXPECT_EQ(TypeRegistry::all().back(), &first);
    EXPECT_EQ(log.count("[TypeRegistry]"), 1);
}

class Methods : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

TEST_F(Methods, DataCallsConvertTheArgumentAndStartRoutines) {
    GameObject& leader = GameObject::create("Leader");
    Dog& dog = GameObject::create("Dog").addComponent<Dog>();
    const TypeInfo& type = Dog::staticType();
    // Looks the method up by name and invokes it as data would. A failed ASSERT leaves only this
    // lambda, so the test goes on to the next call.
    auto call = [&](const char* name, MethodArg arg) {
        const MethodInfo* m = type.findMethod(name);
        ASSERT_NE(m, nullptr) << name;
        m->invoke(dog, arg);
    };

    call("speak", {});
    call("fetch", {.kind = MethodArg::Kind::Int, .i = 3});
    call("rename", {.kind = MethodArg::Kind::String, .s = "Rex"});
    // The integer becomes the enumerator of that value: Walk is 0 and Run is 1.
    call("setPace", {.kind = MethodArg::Kind::Int, .i = 1});
    call("follow", {.kind = MethodArg::Kind::Object, .object = &leader});
    // Dog is a component and not a GameObject, so the method receives null and records "nobody".
    call("follow", {.kind = MethodArg::Kind::Object, .object = &dog});
    // The argument arrives as 2.5; the cast inside wag cuts it to 2.
    call("wag", {.kind = MethodArg::Kind::Float, .f = 2.5f});
    // Invoking a coroutine method also starts it: howl runs to its end within the call, while bark
    // stops at its wait.
    call("howl", {.kind = MethodArg::Kind::Int, .i = 2});
    call("bark", {});
    EXPECT_EQ(dog.calls, (std::vector<std::string>{"speak", "fetch 3", "rename Rex", "run", "follow Leader",
                                                   "follow nobody", "wag 2", "howl 2", "bark"}));
    frames(1);
    EXPECT_EQ(dog.calls.back(), "bark again");

    // True only for a method that is a coroutine and takes no argument.
    EXPECT_TRUE(type.findMethod("bark")->routine);
    EXPECT_FALSE(type.findMethod("howl")->routine); // needs an argument, so it cannot start by name alone
    EXPECT_FALSE(type.findMethod("fetch")->routine);
    dog.calls.clear();
    EXPECT_TRUE(dog.startRoutine("bark"));
    // Only the first half has run, as no frame has passed since the start.
    EXPECT_EQ(dog.calls, (std::vector<std::string>{"bark"}));
}

} // namespace
