#include "support/EngineFixture.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
using namespace engine::render;

// Records the visibility callbacks its object receives.
class SkeletonVisibilityProbe : public Component {
    ENGINE_COMPONENT(SkeletonVisibilityProbe, Component)

    void onBecameVisible() override { events.push_back(true); }
    void onBecameInvisible() override { events.push_back(false); }

    std::vector<bool> events;
};
ENGINE_REGISTER(SkeletonVisibilityProbe)

namespace {

constexpr Rgba8 red{255, 0, 0, 255};
constexpr Rgba8 green{0, 255, 0, 255};
constexpr Rgba8 blue{0, 0, 255, 255};
constexpr Rgba8 black{0, 0, 0, 255};

// The fixture skeleton "pair": a 1 x 1 box on the bone "left" at (-1, 0), tinted red by its slot (from
// the "default" skin), and in front a green 0.4 x 1 bar standing on the bone "right" at (1.5, 0.5),
// which is turned upright, so the bar covers x 1.3..1.7, y 0.5..1.5. The skins "small" and "large"
// put a blue dot or a blue slab (x 1..2, y 0.25..1.75) there instead.
class SkeletonRender : public testsupport::EngineTest {
protected:
    SkeletonRender() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        system = engine().system<RenderSystem>();
        // 20 pixels per world unit: the 160 x 100 screen shows x -4..4, y -2.5..2.5 around the camera.
        system->setResolution(160, 100, false);
        GameObject& eye = GameObject::create("Camera");
        eye.transform().setPosition({0, 0, -10});
        cam = &eye.addComponent<Camera>();
        cam->orthographicSize = 2.5f;
        cam->backgroundColor = Color::black();
        GameObject& figure = GameObject::create("Figure");
        skeleton = &figure.addComponent<anim::SkeletonAnimation>();
        ASSERT_TRUE(skeleton->initialize("pair"));
        mesh = &figure.addComponent<MeshRenderer>();
        probe_ = &figure.addComponent<SkeletonVisibilityProbe>();
        frames(1);
    }

    Rgba8 at(Vector2 world) const {
        return system->screen().pixel(static_cast<int>(80 + world.x * 20),
                                      static_cast<int>(50 + world.y * 20));
    }
    void drawnFrame() {
        system->setAlwaysDraw(true);
        frames(1);
        system->setAlwaysDraw(false);
    }
    // Whether every probe shows its colour; names the first that does not.
    void expectPixels(std::initializer_list<std::pair<Vector2, Rgba8>> probes) const {
        for (const auto& [where, colour] : probes) {
            const Rgba8 got = at(where);
            EXPECT_EQ(got, colour) << "at " << where.x << "," << where.y << " got " << int(got.r) << " "
                                   << int(got.g) << " " << int(got.b);
        }
    }

    RenderSystem* system = nullptr;
    Camera* cam = nullptr;
    anim::SkeletonAnimation* skeleton = nullptr;
    MeshRenderer* mesh = nullptr;
    SkeletonVisibilityProbe* probe_ = nullptr;
};

TEST_F(SkeletonRender, DrawsEachRegionOnItsBoneTintedByItsSlotAndFollowsBonesAndObject) {
    drawnFrame();
    expectPixels({{{-1, 0}, red},
                  {{-1.4f, 0.4f}, red},
                  {{-0.4f, 0}, black},
                  {{1.5f, 1.3f}, green},
                  {{1.5f, 0.6f}, green},
                  {{1.5f, 0.3f}, black},
                  {{1.9f, 1}, black}});

    skeleton->skeleton()->findBone("left")->x = -3;
    skeleton->applyNow();
    skeleton->gameObject().transform().setPosition({0.5f, -1, 0});
    drawnFrame();
    expectPixels({{{-2.5f, -1}, red}, {{-1, 0}, black}, {{2, 0.3f}, green}, {{1.5f, 1.3f}, black}});
}

TEST_F(SkeletonRender, FlipMirrorsThePicture) {
    skeleton->skeleton()->setFlipX(true);
    skeleton->applyNow();
    drawnFrame();
    expectPixels({{{1, 0}, red}, {{-1, 0}, black}, {{-1.5f, 1.3f}, green}, {{1.5f, 1.3f}, black}});
}

TEST_F(SkeletonRender, SkinsChooseTheRegionsAndTheDefaultSkinFillsTheRest) {
    std::vector<std::vector<Rgba8>> pictures;
    for (const char* skin : {"small", "large"}) {
        ASSERT_TRUE(skeleton->skeleton()->setSkin(skin));
        drawnFrame();
        pictures.push_back(system->screen().pixels());
        EXPECT_EQ(at({-1, 0}), red) << skin << ": the back slot keeps the default skin's box";
        EXPECT_EQ(at({1.5f, 0.6f}), std::string(skin) == "large" ? blue : black) << skin;
        EXPECT_EQ(at({1.5f, 1}), blue) << skin;
    }
    EXPECT_NE(pictures[0], pictures[1]);
}

TEST_F(SkeletonRender, BoundsAndVisibilityFollowTheCameraWithoutPixels) {
    const int drawn = system->framesDrawn();
    const Bounds b = mesh->bounds();
    ASSERT_TRUE(b.valid);
    EXPECT_NEAR(b.min().x, -1.5f, 1e-5f);
    EXPECT_NEAR(b.min().y, -0.5f, 1e-5f);
    EXPECT_NEAR(b.max().x, 1.7f, 1e-5f);
    EXPECT_NEAR(b.max().y, 1.5f, 1e-5f);
    EXPECT_TRUE(mesh->isVisible());
    EXPECT_EQ(probe_->events, std::vector<bool>{true});

    // The camera shows x -4..4 around it: at x 5.6 its left edge is at 1.6, inside the bar.
    cam->transform().setPosition({5.6f, 0, -10});
    frames(1);
    EXPECT_TRUE(mesh->isVisible());
    cam->transform().setPosition({6, 0, -10});
    frames(1);
    EXPECT_FALSE(mesh->isVisible());
    cam->transform().setPosition({0, 0, -10});
    frames(1);
    skeleton->renderer.enabled = false;
    frames(1);
    EXPECT_FALSE(mesh->bounds().valid) << "a hidden skeleton has nothing to show";
    EXPECT_EQ(probe_->events, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(system->framesDrawn(), drawn) << "headless frames compute visibility without pixels";
}

TEST_F(SkeletonRender, SortingAndMaterialComeFromTheSkeletonSettings) {
    skeleton->renderer.sortingLayerName = "Foreground";
    skeleton->renderer.sortingOrder = 7;
    skeleton->renderer.material = "Sprites/Default";
    frames(1);
    EXPECT_EQ(mesh->sortingLayerName, "Foreground");
    EXPECT_EQ(mesh->sortingOrder, 7);
    EXPECT_EQ(mesh->sharedMaterialName, "Sprites/Default");
}

} // namespace
