/*
 * Checks the application-wide services: names and folders, quitting, and opening links. The paths
 * come from the fixture's data folder and its temporary user folder. Quitting is observed through
 * a component that writes to the shared trace, links through an opener that stores what it is
 * handed.
 */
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
    // After the one step above, the pending quit keeps runFrames from running another frame, so
    // the frame count stays 1 and the quit note is the last trace entry.
    engine().runFrames(10);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(coretest::trace().back(), "q.quit");
}

TEST_F(App, LinksReachTheOpenerOnlyWhenTheyAreWebAddresses) {
    std::vector<std::string> opened;
    // The opener always reports success, so a false result from openUrl in the table means that
    // the link was turned down before reaching it.
    Application::setLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::vector<std::pair<std::string, bool>> table = {
        {"https://example.org/game?id=1", true},
        {"HTTP://example.org", true},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-oProxyCommand=x", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nx", false},
        {std::string("https://example.org/\x01"), false},
        {"https://example.org/\x7f", false},
        {"https://example.org/" + std::string(2048, 'a'), false},
        {"https://e.org/" + std::string(2048 - 14, 'a'), true},
    };
    for (const auto& [url, accepted] : table) {
        opened.clear();
        EXPECT_EQ(Application::openUrl(url), accepted) << url;
        EXPECT_EQ(opened.size(), accepted ? 1u : 0u) << url;
    }
    // Clearing the opener also drops the lambda that refers to the local vector.
    Application::setLinkOpener({});
    log_->clear();
    EXPECT_FALSE(Application::openUrl("https://example.org"))
        << "with no opener (headless) a link is only logged";
    EXPECT_TRUE(log_->contains("open link: https://example.org"));
}

} // namespace
