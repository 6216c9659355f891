/*
 * Tests turning scene JSON into live objects and back. Small component types registered here give
 * the loader the kinds of field it is tested on. Loading yields detached roots, which belong to no
 * scene, so tests destroy them themselves and compare the count of live objects before and after.
 * Failed loads must return no roots, give one line of error naming the place, and leave nothing
 * alive. Other tests copy live objects through describe and buildObjects, and check that prefab
 * documents are cached for the life of one engine.
 */
#include "engine/data/SceneFile.h"

#include "support/EngineFixture.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/PlainJson.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using ::testing::HasSubstr;

namespace {

enum class Mood { Calm, Cross, Furious };

// A plain interface that is not a Component. Filling a Ref<Greeter> therefore means converting a
// component to another of its bases.
struct Greeter {
    virtual ~Greeter() = default;
    virtual int greeting() const = 0;
};

// Greeter is the second base, so its pointer need not have the same address as the Component
// pointer; the tests compare with static_cast<Greeter*> for that reason. The value tells two
// Targets on one object apart.
class Target : public Component, public Greeter {
    ENGINE_COMPONENT(Target, Component)
    int value = 0;
    ENGINE_FIELDS(value)
    int greeting() const override { return value; }
};
ENGINE_REGISTER(Target)

class Blocker : public Component {
    // Has no fields: it serves as a component that is neither a Target nor a Greeter, for lookups
    // that must pass over it or refuse it.
    ENGINE_COMPONENT(Blocker, Component)
};
ENGINE_REGISTER(Blocker)

class Unfinished : public Component {
    // The pure virtual method keeps this class abstract while it is still registered, so the
    // loader finds the name but cannot make an instance and has to report that.
    ENGINE_COMPONENT(Unfinished, Component)
    virtual void mustOverride() = 0;
};
ENGINE_REGISTER(Unfinished)

struct Stats {
    // A record nested in Kinds, alone and in a list. Its own reference and list check that loading
    // goes down through records, and it gives error paths such as 'stats.level'.
    ENGINE_RECORD(Stats)
    int level = 0;
    Ref<GameObject> owner;
    std::vector<float> weights;
    ENGINE_FIELDS(level, owner, weights)
};

// Holds members for the field forms under test. To cover another form, add the member, list it in
// ENGINE_FIELDS and give it a value in the fixture the tests load.
class Kinds : public Component {
    ENGINE_COMPONENT(Kinds, Component)
    bool flag = false;
    int count = 0;
    std::uint16_t port = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    Mood mood = Mood::Calm;
    Vector2 v2;
    // Not zero, so that a member the file leaves out can be told from one that was reset to zero.
    Vector3 v3{7, 7, 7};
    Quaternion q;
    Color tint{1, 1, 1, 1};
    LayerMask hits;
    LayerMask named;
    AnimationCurve curve;
    AssetName sprite;
    Stats stats;
    std::vector<int> ints;
    std::vector<Stats> statsList;
    std::vector<bool> bools;
    Ref<GameObject> object;
    Ref<Transform> transformRef;
    Ref<Transform> viaTransformId;
    Ref<Target> byObjectId;
    Ref<Target> byComponentId;
    Ref<Greeter> greeter;
    Ref<Component> anyComponent;
    std::vector<Ref<GameObject>> objects;
    Ref<GameObject> none;
    // The counter awakeCount below is not listed, so it takes no part in loading or describing.
    ENGINE_FIELDS(flag, count, port, speed, precise, title, mood, v2, v3, q, tint, hits, named, curve, sprite,
                  stats, ints, statsList, bools, object, transformRef, viaTransformId, byObjectId,
                  byComponentId, greeter, anyComponent, objects, none)

    int awakeCount = 0;
    void awake() override { ++awakeCount; }
};
ENGINE_REGISTER(Kinds)

class SceneFile : public testsupport::EngineTest {
protected:
    SceneFile() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        EngineTest::SetUp();
        auto names = LayerMask::defaultLayerNames();
        // Names for bits 8 and 9, which layer lists in the data refer to; a name outside the
        // table, such as Lava, has to be refused.
        names[8] = "Ground";
        names[9] = "Enemy";
        LayerMask::setLayerNames(names);
        SceneManager::createScene("Test");
    }
    void TearDown() override {
        // The names are set through static functions, so they are put back to the defaults for
        // whichever test runs next.
        LayerMask::setLayerNames(LayerMask::defaultLayerNames());
        EngineTest::TearDown();
    }

    static std::string fixture(const char* name) {
        return testsupport::testPath(std::string("fixtures/") + name);
    }
};

TEST_F(SceneFile, BuildsEveryFieldKindDetached) {
    // Taken before loading; once the roots are destroyed the count has to return to this number,
    // which shows that nothing counted was left over.
    const std::size_t before = Object::liveCount();
    data::LoadResult r = data::loadFile(fixture("every_kind.json"));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.roots.size(), 2u);

    GameObject& hero = *r.roots[0];
    EXPECT_EQ(hero.name(), "Hero");
    EXPECT_EQ(hero.tag(), "Player");
    EXPECT_EQ(hero.layer(), 8);
    EXPECT_TRUE(hero.activeSelf());
    EXPECT_EQ(hero.scene(), nullptr);
    EXPECT_EQ(hero.transform().localPosition(), Vector3(1.5f, -2, 0));
    EXPECT_NEAR(hero.transform().localEulerZ(), 90, 1e-3);
    EXPECT_EQ(hero.transform().localScale(), Vector3(2, 1, 1));
    EXPECT_EQ(r.roots[1]->name(), "Second root");
    EXPECT_EQ(r.roots[1]->layer(), 3);
    EXPECT_EQ(r.roots[1]->tag(), "Untagged");

    ASSERT_EQ(hero.transform().childCount(), 2);
    GameObject& sidekick = hero.transform().getChild(0)->gameObject();
    EXPECT_EQ(sidekick.name(), "Sidekick");
    EXPECT_FALSE(sidekick.activeSelf());
    EXPECT_EQ(sidekick.transform().localRotation(), Quaternion(0, 1, 0, 0));
    EXPECT_EQ(hero.transform().getChild(1)->gameObject().name(), "Plain");

    const std::vector<Kinds*> kinds = hero.getComponents<Kinds>();
    ASSERT_EQ(kinds.size(), 2u);
    const Kinds& k = *kinds[0];
    EXPECT_TRUE(k.enabled());
    EXPECT_FALSE(kinds[1]->enabled());
    // Loading alone must not wake components; these objects are still detached.
    EXPECT_EQ(k.awakeCount, 0);
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, -12);
    EXPECT_EQ(k.port, 65535);
    EXPECT_EQ(k.speed, 2.0f);
    EXPECT_EQ(k.precise, 0.125);
    EXPECT_EQ(k.title, "\u00dcn\u00efcode \"quoted\"");
    EXPECT_EQ(k.mood, Mood::Furious);
    EXPECT_EQ(k.v2, Vector2(1, 2));
    EXPECT_EQ(k.v3, Vector3(3, 7, 5)); // members not given keep their defaults
    // 0.70710677 is both the sine and the cosine of 45 degrees, half the angle of a quarter turn.
    EXPECT_EQ(k.q, Quaternion(0, 0, 0.70710677f, 0.70710677f));
    EXPECT_EQ(k.tint, Color(0.5f, 1, 1, 0.25f));
    // 768 is 256 + 512, bits 8 and 9, so this mask has to equal the one below, which is written
    // out bit by bit.
    EXPECT_EQ(k.hits.value, 768u);
    EXPECT_EQ(k.named.value, (1u << 8) | (1u << 9));
    const std::vector<Keyframe> keys{{0, 1, 0, 0}, {1, 3, -1, 0.5f}};
    EXPECT_EQ(k.curve.keys(), keys);
    EXPECT_EQ(k.sprite.name, "hero_idle");
    EXPECT_EQ(k.stats.level, 4);
    EXPECT_EQ(k.stats.weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(k.ints, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(k.statsList.size(), 2u);
    EXPECT_EQ(k.statsList[1].level, 2);
    EXPECT_EQ(k.bools, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(kinds[1]->v3, Vector3(7, 7, 7));

    World::destroyDetached(r.roots);
    EXPECT_EQ(Object::liveCount(), before);
}

TEST_F(SceneFile, ResolvesReferencesOfEveryForm) {
    data::LoadResult r = data::loadFile(fixture("every_kind.json"));
    ASSERT_TRUE(r.ok) << r.error;
    GameObject& hero = *r.roots[0];
    GameObject& sidekick = hero.transform().getChild(0)->gameObject();
    const std::vector<Target*> targets = sidekick.getComponents<Target>();
    ASSERT_EQ(targets.size(), 2u);
    ASSERT_EQ(targets[1]->value, 2);
    const Kinds& k = *hero.getComponent<Kinds>();

    EXPECT_EQ(k.object.get(), &sidekick);
    EXPECT_EQ(k.transformRef.get(), &sidekick.transform());
    EXPECT_EQ(k.viaTransformId.get(), &sidekick.transform());
    EXPECT_EQ(k.byObjectId.get(), targets[0]); // the first Target, past the Blocker
    // An id of the component itself picks out the second Target, where an object's id gives the
    // first that fits.
    EXPECT_EQ(k.byComponentId.get(), targets[1]);
    EXPECT_EQ(k.greeter.get(), static_cast<Greeter*>(targets[1]));
    EXPECT_EQ(k.anyComponent.get(), &sidekick.transform());
    EXPECT_EQ(k.none.get(), nullptr);
    ASSERT_EQ(k.objects.size(), 4u);
    EXPECT_EQ(k.objects[0].get(), &sidekick);
    // Null entries keep their places in the list, so the hero is still found at index 3.
    EXPECT_EQ(k.objects[1].get(), nullptr);
    EXPECT_EQ(k.objects[2].get(), nullptr);
    EXPECT_EQ(k.objects[3].get(), &hero);
    EXPECT_EQ(k.stats.owner.get(), &sidekick);
    EXPECT_EQ(k.statsList[1].owner.get(), &hero);

    World::destroyDetached(r.roots);
}

// A file with one object 'A' (id 1) holding these components.
std::string withComponents(const std::string& components) {
    // The argument is pasted in as it is, so it has to be a complete JSON list. For example
    // [{"type":"Nope"}] gives {"objects":[{"id":1,"name":"A","components":[{"type":"Nope"}]}]}.
    return R"({"objects":[{"id":1,"name":"A","components":)" + components + "}]}";
}

// A file with one object 'A' (id 1) holding a Kinds component with these field values.
std::string withKindsFields(const std::string& fields) {
    return withComponents(R"([{"type":"Kinds","fields":)" + fields + "}]");
}

TEST_F(SceneFile, BadDataFailsWithOneLineNamingThePlaceAndLeavesNothingAlive) {
    // The first member labels the case in failure output, doc must be well-formed JSON, and each
    // text in mentions has to occur in the error, in whatever order.
    struct Case {
        const char* what;
        std::string doc;
        std::vector<const char*> mentions;
    };
    // A valid root placed ahead of the broken one. It brings a component and a child, so a failed
    // load that did not clean up would show in the live count.
    const std::string good =
        R"({"id":1,"name":"Good","components":[{"type":"Target","id":2}],"children":[{"id":3}]})";
    // The fault sits two levels below its root: the error must name D, whose tag is a number, and
    // not merely B or C above it.
    const std::string deepError =
        R"({"name":"B","children":[{"name":"C","children":[{"name":"D","tag":7}]}]})";
    // The rows go from the document's shape through types and fields to references and ids. Paths
    // in the messages are built from field names and indexes counted from 0: "ints":[1,"2"] fails
    // at 'ints[1]', a bad level inside stats at 'stats.level'. Objects and components share one
    // set of ids, so a Target with id 1 on object 1 is a duplicate. An object id given for a
    // component field is refused if that object has no fitting component.
    const std::vector<Case> cases = {
        // structure
        {"not an object", "[]", {"expected an object with an \"objects\" array"}},
        {"objects not a list", R"({"objects":{}})", {"\"objects\" array"}},
        {"object not an object", R"({"objects":[5]})", {"objects[0]", "expected an object, got int"}},
        {"unknown object key",
         R"({"objects":[{"id":4,"name":"A","compnents":[]}]})",
         {"object 'A' (id 4)", "unknown key 'compnents'"}},
        {"bad id",
         R"({"objects":[{"id":-3,"name":"A"}]})",
         {"object 'A'", "'id' must be a positive integer"}},
        {"layer out of range", R"({"objects":[{"name":"A","layer":32}]})", {"object 'A'", "'layer'"}},
        {"active flag as text", R"({"objects":[{"name":"A","active":"no"}]})", {"'active': expected bool"}},
        {"bad transform",
         R"({"objects":[{"name":"A","transform":{"position":{"x":"1"}}}]})",
         {"object 'A', transform, field 'position.x': expected float, got string"}},
        {"bad rotation",
         R"({"objects":[{"name":"A","transform":{"rotation":"90"}}]})",
         {"transform, field 'rotation'"}},
        {"error deep in a later root",
         R"({"objects":[)" + good + "," + deepError + "]}",
         {"object 'D'", "'tag'"}},
        // types
        {"unknown type",
         withComponents(R"([{"type":"Nope"}])"),
         {"object 'A' (id 1), component Nope", "unknown component type 'Nope'"}},
        {"abstract type", withComponents(R"([{"type":"Unfinished"}])"), {"component Unfinished", "abstract"}},
        {"transform as a component", withComponents(R"([{"type":"Transform"}])"), {"component Transform"}},
        {"missing type", withComponents(R"([{"id":5}])"), {"object 'A' (id 1)", "'type'"}},
        // fields
        {"unknown field",
         withKindsFields(R"({"nope":1})"),
         {"object 'A' (id 1), component Kinds", "unknown field 'nope'"}},
        {"wrong value type",
         withKindsFields(R"({"flag":"yes"})"),
         {"component Kinds, field 'flag': expected bool, got string"}},
        {"int out of range", withKindsFields(R"({"port":70000})"), {"field 'port'", "out of range"}},
        {"float for an int", withKindsFields(R"({"count":1.5})"), {"field 'count': expected int, got float"}},
        {"nested record field",
         withKindsFields(R"({"stats":{"level":"x"}})"),
         {"field 'stats.level': expected int, got string"}},
        {"nested unknown field",
         withKindsFields(R"({"stats":{"lvl":1}})"),
         {"field 'stats.lvl': unknown field"}},
        {"list element",
         withKindsFields(R"({"ints":[1,"2"]})"),
         {"field 'ints[1]': expected int, got string"}},
        {"vector member", withKindsFields(R"({"v3":{"w":1}})"), {"field 'v3.w'", "unknown member"}},
        {"unknown layer name",
         withKindsFields(R"({"named":["Ground","Lava"]})"),
         {"field 'named[1]'", "unknown layer 'Lava'"}},
        {"curve key", withKindsFields(R"({"curve":{"keys":[{"t":0}]}})"), {"field 'curve.keys[0].t'"}},
        // references
        {"missing reference id",
         withKindsFields(R"({"object":99})"),
         {"object 'A' (id 1), component Kinds, field 'object'", "missing id 99"}},
        {"missing id in a list of references",
         withKindsFields(R"({"objects":[1,98]})"),
         {"field 'objects[1]'", "missing id 98"}},
        {"reference of the wrong form",
         withKindsFields(R"({"object":"A"})"),
         {"field 'object'", "got string"}},
        {"component id for an object reference",
         withComponents(R"([{"type":"Target","id":2},{"type":"Kinds","fields":{"object":2}}])"),
         {"field 'object'", "id 2 is component Target"}},
        {"object without a fitting component",
         withComponents(R"([{"type":"Blocker","id":2},{"type":"Kinds","fields":{"byObjectId":1}}])"),
         {"field 'byObjectId'", "which has no Target"}},
        {"component id of the wrong type",
         withComponents(R"([{"type":"Blocker","id":2},{"type":"Kinds","fields":{"greeter":2}}])"),
         {"field 'greeter'", "id 2 is component Blocker"}},
        // ids
        {"duplicate object id",
         R"({"objects":[{"id":1,"name":"A"},{"id":1,"name":"B"}]})",
         {"object 'B' (id 1)", "duplicate id 1"}},
        {"id shared by object and component",
         withComponents(R"([{"type":"Target","id":1}])"),
         {"component Target (id 1)", "duplicate id 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed outside the call under test, so the faults in the table are ones of content; text
        // that is not JSON would throw here.
        const nlohmann::json doc = nlohmann::json::parse(c.doc);
        const std::size_t before = Object::liveCount();
        data::LoadResult r = data::buildObjects(doc, "scenes/Bad.json");
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.roots.empty());
        EXPECT_THAT(r.error, ::testing::StartsWith("scenes/Bad.json: "));
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
        for (const char* m : c.mentions) EXPECT_THAT(r.error, HasSubstr(m));
        EXPECT_EQ(Object::liveCount(), before);
    }
}

// Compares the whole message, where the table above looks for fragments, so a change in the
// wording or order of its parts shows up here.
TEST_F(SceneFile, WrongValueTypeErrorNamesFileObjectComponentAndField) {
    const auto doc = nlohmann::json::parse(
        R"({"objects":[{"id":1,"name":"Engine","components":[{"type":"Kinds","fields":{"count":"three"}}]}]})");
    EXPECT_EQ(
        data::buildObjects(doc, "scenes/Menu.json").error,
        "scenes/Menu.json: object 'Engine' (id 1), component Kinds, field 'count': expected int, got string");
}

TEST_F(SceneFile, MalformedOrMissingFilesNameTheFileAndThePosition) {
    const std::size_t before = Object::liveCount();
    data::LoadResult r = data::loadFile(fixture("malformed.json"));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("malformed.json: malformed JSON"));
    EXPECT_THAT(r.error, HasSubstr("line 2"));
    // The JSON library starts its exception texts with a tag holding this word; the tag must not
    // reach the message.
    EXPECT_THAT(r.error, ::testing::Not(HasSubstr("json.exception")));

    r = data::loadFile(fixture("absent.json"));
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("absent.json"));

    // Nests 400 objects, each in the children list of the one before, with the innermost list
    // empty. With 2 instead of 400 the text would be {"objects":[{"children":[{"children":[]}]}]}.
    const std::string deep = [] {
        std::string text = R"({"objects":[)";
        for (int i = 0; i < 400; ++i) text += R"({"children":[)";
        for (int i = 0; i < 400; ++i) text += "]}";
        return text + "]}";
    }();
    r = data::buildObjects(nlohmann::json::parse(deep), "deep.json");
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("nested"));
    EXPECT_EQ(Object::liveCount(), before);
}

// Copies one object tree and checks the three fates of a reference: to an object inside the tree
// it moves to the copy, to one outside it stays on the same live object, and to a destroyed one it
// becomes null.
TEST_F(SceneFile, DescribeThenBuildCopiesWithInternalReferencesRepointed) {
    GameObject& root = GameObject::create("Root");
    GameObject& child = GameObject::create("Child");
    GameObject& outside = GameObject::create("Outside");
    GameObject& doomed = GameObject::create("Doomed");
    child.transform().setParent(&root.transform(), false);
    root.setTag("Player");
    root.setLayer(9);
    root.transform().setLocalPosition({1, 2, 3});
    root.transform().setLocalRotation(Quaternion(0, 1, 0, 0));
    child.transform().setLocalScale({2, 2, 2});
    child.setActive(false);
    auto& target = child.addComponent<Target>();
    target.value = 11;
    auto& outsideTarget = outside.addComponent<Target>();
    auto& k = root.addComponent<Kinds>();
    k.setEnabled(false);
    k.count = 5;
    k.title = "copy me";
    k.curve = AnimationCurve::linear(0, 0, 1, 1);
    k.named = {6};
    k.stats.owner = &child;
    k.statsList = {Stats{1, &outside, {}}};
    k.object = &child;
    k.transformRef = &child.transform();
    k.viaTransformId = &outside.transform();
    k.byComponentId = &target;
    k.greeter = &outsideTarget;
    k.anyComponent = &root.transform();
    k.objects = {&root, &outside, &doomed};
    // Destroyed after the reference was stored and before describing, so that the list holds a
    // reference to an object that is gone.
    destroyImmediate(doomed);

    const nlohmann::json doc = data::describe({&root});
    const auto& rootDoc = doc["objects"][0];
    // Ids are given out from 1 in document order: the object, its transform, its component, then
    // its child. Root thus takes 1, 2 and 3, and Child starts at 4.
    EXPECT_EQ(rootDoc["id"], 1);
    EXPECT_EQ(rootDoc["transform"]["id"], 2);
    EXPECT_EQ(rootDoc["components"][0]["id"], 3);
    EXPECT_EQ(rootDoc["children"][0]["id"], 4);
    EXPECT_TRUE(rootDoc["components"][0]["fields"]["objects"][2].is_null());

    // Through text, as a data file would be.
    data::LoadResult r = data::buildObjects(nlohmann::json::parse(doc.dump()), "clone");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.roots.size(), 1u);
    GameObject& copy = *r.roots[0];
    EXPECT_EQ(copy.tag(), "Player");
    EXPECT_EQ(copy.layer(), 9);
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy.transform().localRotation(), Quaternion(0, 1, 0, 0));
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copyChild = copy.transform().getChild(0)->gameObject();
    EXPECT_FALSE(copyChild.activeSelf());
    EXPECT_EQ(copyChild.transform().localScale(), Vector3(2, 2, 2));
    ASSERT_NE(copyChild.getComponent<Target>(), nullptr);
    EXPECT_EQ(copyChild.getComponent<Target>()->value, 11);

    const Kinds& ck = *copy.getComponent<Kinds>();
    EXPECT_FALSE(ck.enabled());
    // k and ck point to different objects and yet must give equal JSON, so this comparison cannot
    // tell where references lead; the lines below check that one by one.
    EXPECT_EQ(data::toJson(ck), data::toJson(k)); // every value field came across
    EXPECT_EQ(ck.object.get(), &copyChild);
    EXPECT_EQ(ck.transformRef.get(), &copyChild.transform());
    EXPECT_EQ(ck.byComponentId.get(), copyChild.getComponent<Target>());
    EXPECT_EQ(ck.anyComponent.get(), &copy.transform());
    EXPECT_EQ(ck.stats.owner.get(), &copyChild);
    EXPECT_EQ(ck.viaTransformId.get(), &outside.transform());
    EXPECT_EQ(ck.greeter.get(), static_cast<Greeter*>(&outsideTarget));
    EXPECT_EQ(ck.statsList.at(0).owner.get(), &outside);
    ASSERT_EQ(ck.objects.size(), 3u);
    EXPECT_EQ(ck.objects[0].get(), &copy);
    EXPECT_EQ(ck.objects[1].get(), &outside);
    EXPECT_EQ(ck.objects[2].get(), nullptr);

    World::destroyDetached(r.roots);
}

TEST_F(SceneFile, ExternalReferenceToAnObjectOfTheWrongTypeIsRefused) {
    // Has no Target component, so the reference finds a live object and fails on its type, not for
    // want of an object.
    GameObject& plain = GameObject::create("Plain");
    const nlohmann::json doc = {{"objects",
                                 {{{"name", "A"},
                                   {"components",
                                    {{{"type", "Kinds"},
                                      {"fields",
                                       {{"byComponentId",
                                         {{"external", plain.objectId().index},
                                          {"generation", plain.objectId().generation}}}}}}}}}}}};
    data::LoadResult r = data::buildObjects(doc, "clone");
    EXPECT_FALSE(r.ok);
    EXPECT_THAT(r.error, HasSubstr("field 'byComponentId': external reference to object 'Plain'"));
}

TEST_F(SceneFile, PrefabsAreReadOnceFromTheDataFolder) {
    const nlohmann::json* crate = data::prefab("Crate");
    ASSERT_NE(crate, nullptr);
    // The same pointer, not merely equal contents: the second call returns the kept document.
    EXPECT_EQ(data::prefab("Crate"), crate);
    data::LoadResult r = data::buildObjects(*crate, "prefabs/Crate.json");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.roots.at(0)->getComponent<Target>()->value, 5);
    World::destroyDetached(r.roots);

    for (const char* name : {"Missing", "Cracked"}) {
        // Cleared for each name, so that the counts cover this name's two lookups and show that a
        // failure is remembered and logged once.
        log_->clear();
        EXPECT_EQ(data::prefab(name), nullptr);
        EXPECT_EQ(data::prefab(name), nullptr);
        EXPECT_EQ(log_->count("[SceneFile]"), 1) << name;
        EXPECT_TRUE(log_->contains(std::string(name) + ".json")) << name;
    }
    for (const char* name : {"../prefabs/Crate", "/etc/passwd", "", "sub\\Crate"}) {
        log_->clear();
        EXPECT_EQ(data::prefab(name), nullptr);
        EXPECT_EQ(data::prefab(name), nullptr);
        // Counts lines of whatever sort: the refusal must be the sole one, with no complaint about
        // a file that could not be read.
        EXPECT_EQ(log_->lines().size(), 1u) << name;
        EXPECT_EQ(log_->count("[SceneFile] refused asset name"), 1) << name;
    }
}

// A scene name from the command line or data never reaches outside the scenes folder.
TEST_F(SceneFile, SceneNamesThatWouldLeaveTheScenesFolderAreRefused) {
    for (const char* name : {"../project/build", "/etc/passwd"}) {
        log_->clear();
        EXPECT_EQ(SceneManager::loadScene(name), nullptr) << name;
        EXPECT_EQ(log_->count("[SceneManager] refused asset name '" + std::string(name) + "'"), 1) << name;
    }
}

// The prefab cache belongs to the engine: the next engine reads the file again.
TEST_F(SceneFile, PrefabsAreKeptPerEngine) {
    testsupport::TempDir data;
    io::createDirectories(io::join(data.path(), "prefabs"));
    const std::string file = io::join(data.path(), "prefabs/Box.json");
    const auto engineOn = [&] {
        // The old engine goes first. Assigning the new one directly would build it while the old
        // one was still alive.
        engine_.reset();
        EngineOptions o;
        o.dataDir = data.path();
        o.userDir = userDir_.path();
        o.logToFile = false;
        engine_ = std::make_unique<Engine>(o);
    };
    // Both rounds write the same file with a different name inside; a cache that outlived its
    // engine would return First in the second round.
    for (const char* name : {"First", "Second"}) {
        ASSERT_TRUE(io::writeTextAtomic(file, std::string(R"({"objects":[{"name":")") + name + R"("}]})"));
        engineOn();
        const nlohmann::json* box = data::prefab("Box");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ((*box)["objects"][0]["name"], name);
    }
}

} // namespace
