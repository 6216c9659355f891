#include "Recorder.h"
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"

#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class Lookup : public testsupport::EngineTest {
protected:
    Lookup() : EngineTest(testsupport::testPath("fixtures/data")) {}
};

std::vector<std::string> names(const std::vector<GameObject*>& v) {
    std::vector<std::string> out;
    for (auto* g : v) out.push_back(g->name());
    return out;
}

TEST_F(Lookup, TagsNamesAndPathsFindActiveObjectsInSceneThenDepthFirstOrder) {
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    ASSERT_TRUE(SceneManager::loadScene("Character", LoadSceneMode::Additive));
    EXPECT_THAT(names(findGameObjectsWithTag("Player")), ElementsAre("Handle", "Second", "Player"));
    EXPECT_EQ(findWithTag("Player")->name(), "Handle");
    EXPECT_EQ(findWithTag("LevelController")->name(), "Root");
    EXPECT_EQ(find("Hidden"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(find("Root/Door/Handle")->name(), "Handle");
    EXPECT_EQ(find("/Root/Door/Handle")->name(), "Handle");
    EXPECT_EQ(find("Door/Handle"), nullptr) << "a path starts at a root";
    ASSERT_NE(find("Root"), nullptr);
    EXPECT_NE(find("Root")->transform().find("Hidden"), nullptr) << "child paths see inactive objects";
}

// Where an object is: its scene's name, then its sibling index at each level from the root down.
std::string place(const GameObject* g) {
    if (!g) return "none";
    std::string indices;
    for (const Transform* t = &g->transform(); t; t = t->parent())
        indices = std::to_string(t->siblingIndex()) + (indices.empty() ? "" : "." + indices);
    return g->scene()->name() + " " + indices;
}

TEST_F(Lookup, FindWithInactiveKeepsTheLookupOrderForNamesAndPaths) {
    // Shelf: Lamp (inactive) > Wick; Box > Lid (inactive) > Key, Box > Lid > Key.
    // Attic: Lamp > Wick; Box > Lid > Key.
    ASSERT_TRUE(SceneManager::loadScene("Shelf"));
    ASSERT_TRUE(SceneManager::loadScene("Attic", LoadSceneMode::Additive));
    struct Case {
        const char* nameOrPath;
        bool includeInactive;
        const char* expected;
    };
    const Case cases[] = {
        {"Lamp", false, "Attic 0"},   // an inactive root is passed over for a later scene's
        {"Lamp", true, "Shelf 0"},    // and found first with inactive objects
        {"Wick", false, "Attic 0.0"}, // an active child of an inactive parent is inactive
        {"Wick", true, "Shelf 0.0"},
        {"Lamp/Wick", false, "Attic 0.0"},
        {"/Lamp/Wick", true, "Shelf 0.0"}, // a path from an inactive root
        {"Key", false, "Shelf 1.1.0"},     // depth-first within a scene before the next scene
        {"Key", true, "Shelf 1.0.0"},
        {"Box/Lid/Key", false, "Shelf 1.1.0"}, // an inactive sibling of the same name does not hide it
        {"Box/Lid/Key", true, "Shelf 1.0.0"},  // a path through an inactive object
        {"Box/Lid", true, "Shelf 1.0"},
        {"Box/Key", true, "none"}, // each part names one level
        {"Wick/Lamp", true, "none"},
        {"Cellar", true, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place(find(c.nameOrPath, c.includeInactive)), c.expected)
            << c.nameOrPath << (c.includeInactive ? " with inactive" : "");
}

TEST_F(Lookup, ByTypeAndInterfaceWithAndWithoutInactive) {
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    GameObject* hidden = &find("Root")->transform().find("Hidden")->gameObject();
    auto& r = hidden->addComponent<coretest::Recorder>();
    r.label = "hidden";
    ASSERT_TRUE(SceneManager::loadScene("Character", LoadSceneMode::Additive));
    auto labels = [](const std::vector<coretest::Recorder*>& v) {
        std::vector<std::string> out;
        for (auto* c : v) out.push_back(c->label);
        return out;
    };
    EXPECT_THAT(labels(findObjectsOfType<coretest::Recorder>()), ElementsAre("level", "character"));
    EXPECT_THAT(labels(findObjectsOfType<coretest::Recorder>(true)),
                ElementsAre("level", "hidden", "character"));
    EXPECT_EQ(findObjectOfType<coretest::Recorder>()->label, "level");
    EXPECT_EQ(findObjectsOfType<Component>().size(), 7u) << "an interface or base type finds every match";
}

TEST_F(Lookup, ComponentQueriesOnTheHierarchy) {
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    GameObject* handle = find("Root/Door/Handle");
    EXPECT_EQ(handle->getComponentInParent<coretest::Recorder>()->label, "level");
    EXPECT_EQ(handle->getComponent<coretest::Recorder>(), nullptr);
    GameObject* root = find("Root");
    EXPECT_EQ(root->getComponentInChildren<coretest::Recorder>(), root->getComponent<coretest::Recorder>());
    EXPECT_EQ(root->getComponentsInChildren<Transform>().size(), 3u) << "Hidden is left out";
    EXPECT_EQ(root->getComponentsInChildren<Transform>(true).size(), 4u);
}

} // namespace
