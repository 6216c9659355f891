/*
 * Drives one recording through a session that stays open between checks, so a test can stop, look
 * at the game and go on. play comes first, since the other steps use the session it creates.
 * Frames only move forward, so a test visits its stopping points in ascending order.
 */
#include "support/RecordedRun.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace testsupport {

void RecordedRun::play(const std::string& stem) {
    const std::string path = replayPath(stem + ".rec");
    std::string error;
    ASSERT_TRUE(readReplayHeader(path, header_, error)) << path << ": " << error;
    const auto options = app::parseOptions(replayArguments(header_, path, user_.path()), error);
    ASSERT_TRUE(options) << error;
    engine::Log::setEcho(false);
    // The earlier recording runs to its end in its own session before this one is created, as both
    // use the same user folder.
    ASSERT_TRUE(playBefore(header_, user_.path(), error)) << error;
    session_ = std::make_unique<app::Session>(*options);
    ASSERT_EQ(session_->start(error), 0) << error;
}

int RecordedRun::frame() { return session_->engine().clock().frameCount; }

void RecordedRun::to(int n) {
    while (frame() < n && !session_->done()) session_->step();
    // Also fails when the run is already past n.
    ASSERT_EQ(frame(), n) << "the run ended early";
}

bool RecordedRun::until(const std::function<bool()>& done, int last) {
    while (!done() && frame() < last && !session_->done()) session_->step();
    return done();
}

void RecordedRun::toTheEnd(const std::string& scene) {
    // Reaching the exact frame count first tells a run that quit early from one that ends in the
    // wrong scene.
    to(header_.frames);
    EXPECT_TRUE(session_->done());
    ASSERT_NE(engine::SceneManager::activeScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::activeScene()->name(), scene);
}

bool RecordedRun::inLevel(const std::string& scene) {
    engine::Scene* s = engine::SceneManager::activeScene();
    Veskal::GameController* gc = engine::findObjectOfType<Veskal::GameController>();
    // The scene's name is not enough: while the controller is preparing or loading the answer
    // stays false, even if the named scene is already active.
    return s && s->name() == scene && gc && !gc->prepare && !gc->loading &&
           engine::findObjectOfType<Veskal::PlayerController>() &&
           engine::findObjectOfType<Veskal::GameManager>();
}

} // namespace testsupport
