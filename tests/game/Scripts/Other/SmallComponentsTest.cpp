/*
 * Runs a few small components for one to three frames in an otherwise empty scene and checks their
 * effect on global state, the object tree, the log or the loaded scenes. Objects and fields are
 * prepared first, because the components act once frames run.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/input/Input.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/CharStarterBase.h"
#include "game/Scripts/Other/Exit.h"
#include "game/Scripts/Other/LoadScene.h"
#include "game/Scripts/Other/ResetGlobal.h"
#include "game/Scripts/_Music/AudioEvent.h"

using namespace engine;
using namespace Veskal;

namespace {

class SmallComponents : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
    }
};

TEST_F(SmallComponents, ResetGlobalRestoresTimePitchAndCursorAtStart) {
    GameObject::create("GlobalController").addComponent<SoundManager>();
    AudioEvent ev("event:/SFX/Doors/door_locked");
    ev.Init();
    ev.SetPitch(0); // as a pause leaves it
    // Time scale, cursor and pitch are all set away from the values expected below, so a reset
    // that did nothing would fail.
    Time::setTimeScale(0);
    input::Input::setCursorVisible(true);
    input::Input::setCursorLock(input::CursorLock::Locked);
    GameObject::create("Reset").addComponent<ResetGlobal>();
    engine().step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(ev.instance.pitch(), 1.0f);
    EXPECT_FALSE(input::Input::cursorVisible());
    EXPECT_EQ(input::Input::cursorLock(), input::CursorLock::None);
}

TEST_F(SmallComponents, CharStarterBaseShowsItsRootAndExitLogsEveryFrame) {
    GameObject& base = GameObject::create("Rig");
    GameObject& root = GameObject::create("CharRoot");
    root.transform().setParent(&base.transform());
    // Hidden beforehand, so its being active after the frames is the component's doing.
    root.setActive(false);
    base.addComponent<CharStarterBase>();
    GameObject::create("Exit").addComponent<Exit>();
    frames(3);
    EXPECT_TRUE(root.activeInHierarchy());
    // One message for each of the three frames.
    EXPECT_EQ(log_->count("WHYDIDYOUEVENNEEDTHISSCRIPT"), 3);
}

TEST_F(SmallComponents, LoadSceneReplacesTheScenesWithItsTarget) {
    auto& l = GameObject::create("Loader").addComponent<LoadScene>();
    EXPECT_EQ(l.scene, "Tube");
    // Replaces the default target before the first frame, as the component loads without being
    // asked.
    l.scene = "Menu";
    frames(3);
    EXPECT_TRUE(SceneManager::isLoaded("Menu"));
    EXPECT_FALSE(SceneManager::isLoaded("Test"));
}

} // namespace
