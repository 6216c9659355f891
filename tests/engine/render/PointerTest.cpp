// A pointer over a collider reaches it through the camera that draws the collider's layer, also when
// cameras draw into textures that a composite shows on the screen.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace engine::render;
using engine::input::InputEvent;

// Counts the pointer clicks its object's collider receives.
class PointerClickCount : public Component {
    ENGINE_COMPONENT(PointerClickCount, Component)

    void onPointerClick() override { ++clicks; }

    int clicks = 0;
};
ENGINE_REGISTER(PointerClickCount)

namespace {

class CameraPointer : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Stage");
    }

    static Camera& camera(const std::string& name, Vector2 at, float depth, float size, LayerMask mask,
                          std::shared_ptr<RenderTexture> target) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition({at.x, at.y, -10});
        Camera& c = g.addComponent<Camera>();
        c.orthographicSize = size;
        c.depth = depth;
        c.cullingMask = mask;
        c.setTargetTexture(std::move(target));
        return c;
    }

    static PointerClickCount& box(const std::string& name, Vector2 at, int layer) {
        GameObject& g = GameObject::create(name);
        g.setLayer(layer);
        g.transform().setPosition({at.x, at.y, 0});
        g.addComponent<physics::BoxCollider2D>();
        return g.addComponent<PointerClickCount>();
    }

    void clickAt(Vector2 screen) {
        auto* in = input::InputSystem::current();
        in->push(InputEvent::mouseMove(screen));
        in->push(InputEvent::mouseDown(0));
        frames(1);
        in->push(InputEvent::mouseUp(0));
        frames(1);
    }
};

TEST_F(CameraPointer, AClickHitsAColliderThroughTheCameraThatDrawsItsLayer) {
    constexpr int layerA = 8, layerB = 9, unseen = 10;
    // The main camera composites on the 1280 x 720 screen and draws every layer but A's, B's and one no
    // camera draws. A and B draw into textures of their own sizes, which the composite stretches over the
    // screen, so a screen point maps through them by viewport.
    Camera& main =
        camera("Main", {0, 0}, 0, 5, LayerMask{~(1u << layerA | 1u << layerB | 1u << unseen)}, nullptr);
    main.gameObject().setTag("MainCamera");
    Camera& a = camera("A", {100, 0}, 1, 5, LayerMask{1u << layerA}, RenderTexture::create(640, 360));
    camera("B", {-50, 20}, 2, 2, LayerMask{1u << layerB}, RenderTexture::create(256, 256));
    // A second camera for layer A below A's depth: the deeper one maps the layer.
    camera("UnderA", {300, 300}, 0.5f, 5, LayerMask{1u << layerA}, RenderTexture::create(640, 360));

    // Screen (960, 540) is viewport (0.75, 0.75): main shows (4.44, 2.5) there, A (104.44, 2.5).
    const float halfWidth = 5 * 1280.0f / 720;
    PointerClickCount& inA = box("InA", {100 + halfWidth / 2, 2.5f}, layerA);
    PointerClickCount& underMain = box("LayerAWhereMainLooks", {halfWidth / 2, 2.5f}, layerA);
    // Screen (320, 180) is viewport (0.25, 0.25): B (square, half size 2) shows (-51, 19) there.
    PointerClickCount& inB = box("InB", {-51, 19}, layerB);
    // Screen (960, 180): main shows (4.44, -2.5), but does not draw this layer, and no camera does.
    PointerClickCount& notDrawn = box("Unseen", {halfWidth / 2, -2.5f}, unseen);
    // Screen centre: main shows (0, 0).
    PointerClickCount& plain = box("Plain", {0, 0}, 0);

    struct Case {
        Vector2 screen;
        PointerClickCount* hit; // null: nothing
    } cases[] = {{{960, 540}, &inA}, {{320, 180}, &inB}, {{640, 360}, &plain}, {{960, 180}, nullptr}};
    for (const Case& c : cases) {
        const int before[] = {inA.clicks, underMain.clicks, inB.clicks, notDrawn.clicks, plain.clicks};
        clickAt(c.screen);
        const int after[] = {inA.clicks, underMain.clicks, inB.clicks, notDrawn.clicks, plain.clicks};
        const PointerClickCount* all[] = {&inA, &underMain, &inB, &notDrawn, &plain};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(after[i] - before[i], all[i] == c.hit ? 1 : 0)
                << all[i]->name() << " at " << c.screen.x << "," << c.screen.y;
    }

    // Without A, the deepest camera left that draws layer A maps it.
    a.setEnabled(false);
    PointerClickCount& inUnderA = box("InUnderA", {300 + halfWidth / 2, 302.5f}, layerA);
    clickAt({960, 540});
    EXPECT_EQ(inUnderA.clicks, 1);
    EXPECT_EQ(inA.clicks, 1);
    EXPECT_EQ(underMain.clicks, 0);
}

} // namespace
