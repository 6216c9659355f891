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
