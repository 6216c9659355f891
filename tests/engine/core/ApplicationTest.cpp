#include "Recorder.h"
#include "support/EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Objects.h"

using namespace engine;

namespace {

class App : public testsupport::EngineTest {
protected:
    App() : EngineTest(testsupport::testPath("fixtures/data")) {}
};

TEST_F(App, NamesAndFoldersComeFromTheProjectAndTheUserRoot) {
    EXPECT_EQ(Application::companyName(), "Test");
    EXPECT_EQ(Application::productName(), "timelamp-test");
    EXPECT_EQ(Application::platform(), "Linux");
    EXPECT_EQ(Application::persistentDataPath(), userDir_.path() + "/persistent");
    EXPECT_EQ(Application::dataPath(), testsupport::testPath("fixtures/data"));
}

// A registered type of its own: the calls a component gets follow its registered type.
struct QuitProbe : coretest::Recorder {
    ENGINE_COMPONENT(QuitProbe, coretest::Recorder)
    void onApplicationQuit() override { note("quit"); }
};
ENGINE_REGISTER(QuitProbe)

TEST_F(App, QuitStopsTheFrameLoopAfterTellingComponents) {
    SceneManager::createScene("Test");
    coretest::trace().clear();
    GameObject::create("Q").addComponent<QuitProbe>().label = "q";
    engine().step();
    Application::quit();
    engine().runFrames(10);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(coretest::trace().back(), "q.quit");
}

} // namespace
