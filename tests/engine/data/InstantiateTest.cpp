/*
 * Checks that instantiate copies an object tree with its field values, and points references at
 * the right objects. A Linker holds one reference into its own tree and one to an object outside
 * it, which is the difference a clone must respect. The prefab tests do the same with a tree read
 * from the data fixtures.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/data/Instantiate.h"

#include <gmock/gmock.h>

using namespace engine;

namespace {

struct Linker : Component {
    ENGINE_COMPONENT(Linker, Component)
    Ref<GameObject> other;
    Ref<Transform> outside;
    int value = 0;
    // Left out of ENGINE_FIELDS, so it is no part of the data copied to a clone; a count of 1
    // there means its own awake ran once.
    int awakeCount = 0;
    ENGINE_FIELDS(other, outside, value)
    void awake() override { ++awakeCount; }
};
ENGINE_REGISTER(Linker)

class Instantiate : public testsupport::EngineTest {
protected:
    Instantiate() : EngineTest(testsupport::testPath("fixtures/data")) {}
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

TEST_F(Instantiate, CloneRepointsInternalReferencesAndKeepsExternalOnes) {
    GameObject& root = GameObject::create("Root");
    GameObject& child = GameObject::create("Child");
    GameObject& elsewhere = GameObject::create("Elsewhere");
    child.transform().setParent(&root.transform());
    auto& link = root.addComponent<Linker>();
    // The target lies inside the tree being cloned, so the clone must refer to its own child; the
    // target on the next line lies outside and must stay the same.
    link.other = &child;
    link.outside = &elsewhere.transform();
    link.value = 7;
    root.transform().setPosition({3, 4, 0});

    GameObject* copy = instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    auto* copyLink = copy->getComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    EXPECT_EQ(copyLink->value, 7);
    ASSERT_TRUE(copyLink->other);
    EXPECT_NE(copyLink->other.get(), &child);
    // Differing from the original child is not enough: the new target must also hang under the
    // copied root.
    EXPECT_EQ(copyLink->other->transform().parent(), &copy->transform());
    EXPECT_EQ(copyLink->outside.get(), &elsewhere.transform());
    EXPECT_EQ(copyLink->awakeCount, 1);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 3);

    // Given a component, instantiate clones the whole object and returns the matching component of
    // the copy, here placed under another parent.
    Linker* viaComponent = instantiate(link, &elsewhere.transform());
    ASSERT_NE(viaComponent, nullptr);
    EXPECT_EQ(viaComponent->transform().parent(), &elsewhere.transform());
}

TEST_F(Instantiate, PrefabsAtAPositionAndMissingPrefabs) {
    GameObject* a = instantiate("Pair", Vector3{1, 2, 0}, Quaternion::fromZ(90));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Pair(Clone)");
    EXPECT_FLOAT_EQ(a->transform().position().y, 2);
    auto* l = a->getComponent<Linker>();
    ASSERT_NE(l, nullptr);
    ASSERT_TRUE(l->other);
    EXPECT_EQ(l->other->name(), "Half");
    GameObject* b = instantiate("Pair");
    EXPECT_NE(b->getComponent<Linker>()->other.get(), l->other.get()) << "each copy links to its own child";
    // A missing prefab gives null and a log message that names it.
    EXPECT_EQ(instantiate("NoSuchPrefab"), nullptr);
    EXPECT_TRUE(log_->contains("NoSuchPrefab"));
}

} // namespace
