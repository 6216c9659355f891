/*
 * Runs the engine with a real window for a few frames and checks that a close request gets
 * through. A camera and one sprite are drawn for three frames, then a quit event goes into SDL's
 * queue and the next step must turn it into a quit request.
 */
#include "support/EngineFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowPresenter.h"

#include <SDL.h>

using namespace engine;
using namespace engine::render;

// The windowed path: runs where a display exists (CI runs it under xvfb-run), skipped elsewhere.
TEST(Window, OpensPresentsFramesAndQuitsOnClose) {
    if (!displayAvailable()) GTEST_SKIP() << "no display";
    testsupport::TempDir user;
    Log::setEcho(false);
    EngineOptions o;
    o.dataDir = testsupport::testPath("fixtures/data");
    o.userDir = user.path();
    o.logToFile = false;
    o.headless = false;
    {
        // The inner block ends the engine's life before the last check, and the temporary user
        // directory, declared outside it, outlives the engine.
        Engine e(o);
        RenderSystem* rs = e.system<RenderSystem>();
        ASSERT_NE(rs, nullptr);
        ASSERT_TRUE(rs->windowed());
        SceneManager::createScene("Window");
        GameObject& cam = GameObject::create("Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<Camera>();
        GameObject::create("Sprite").addComponent<SpriteRenderer>().setSprite("Red");
        e.runFrames(3);
        EXPECT_EQ(rs->framesDrawn(), 3);
        EXPECT_GT(rs->screenWidth(), 0);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        e.step();
        EXPECT_TRUE(e.quitRequested());
    }
    // The engine is destroyed by now, so this checks that its teardown also shut down SDL's video
    // part.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
}
