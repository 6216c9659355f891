/*
 * Checks the picture made from several cameras, and the small visual components around it, by
 * running real frames and reading back state and pixels. In the compositor tests Rig builds five
 * layer cameras and an output camera, and the effects advance only as frames are composited, so a
 * test makes a request, runs frames and then looks. A blend of 0 shows the present and 1 the past;
 * the door darkness is a separate value with its own end action. The later tests use the bare
 * fixture: each creates its component, sets its fields and then starts it with a frame or by
 * calling awake.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Display.h"
#include "engine/render/PixelRows.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Camera/CameraShader.h"
#include "game/Scripts/Camera/CompositeShader.h"
#include "game/Scripts/Camera/MainMenu.h"
#include "game/Scripts/Camera/cam_placeholder.h"
#include "game/Scripts/Other/Flicker.h"
#include "game/Scripts/Other/Helper.h"
#include "game/Scripts/Other/Helper_Image.h"
#include "game/Scripts/Other/Helper_Text.h"
#include "game/Scripts/Other/LayerController.h"
#include "game/Scripts/Other/SpecialZone.h"
#include "game/Scripts/Other/TextFancyEffects.h"
#include "game/Scripts/Other/TextureGenerator.h"
#include "game/Scripts/Other/ZIndexManager.h"
#include "game/Scripts/Player/PlayerController.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace engine::render;
using namespace Veskal;

namespace {

// Each layer fills a single colour channel, so a mixed or darkened pixel shows directly how much
// of either layer it holds.
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// The rig's five cameras and the output camera, each looking at a spot of its own; a solid square
// fills the present view (red) and the past view (blue).
class Compositor : public testsupport::EngineTest {
protected:
    // Rig sets this. After Restart it still points into the engine that was dropped, so Rig has to
    // run again before it is used.
    CameraShader* cs = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        Time::setTargetFrameRate(60);
    }

    // A fresh engine for the next case of a table.
    void Restart() {
        // The old engine goes before the new one is made, so two never exist side by side. SetUp
        // also brings back the scene and 60 frames per second, so a test that wants another rate
        // has to set it after this call.
        engine_.reset();
        SetUp();
    }

    // The spots are at least 100 apart in y while the largest square reaches 20 from its centre,
    // so no camera sees what was placed for another one.
    GameObject& camera(const std::string& name, float y, float depth, Color background) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition({0, y, -10});
        auto& c = g.addComponent<Camera>();
        c.depth = depth;
        c.backgroundColor = background;
        return g;
    }

    // The sprite is registered under the same name as its object, and the renderer finds it by
    // that name, so registration has to come first.
    void square(const std::string& sprite, Rgba8 colour, float y, float size = 40, float x = 0) {
        Sprite s;
        s.name = sprite;
        s.width = s.height = size;
        s.color = toColor(colour);
        Sprites::add(s);
        GameObject& g = GameObject::create(sprite);
        g.transform().setPosition({x, y, 0});
        g.addComponent<SpriteRenderer>().setSprite(sprite);
    }

    // Builds the rig at a small screen size; `pixels` draws every frame.
    void Rig(bool pixels = false, int width = 32, int height = 18) {
        RenderSystem* rs = RenderSystem::current();
        rs->setResolution(width, height, false);
        rs->setAlwaysDraw(pixels);
        square("PresentRed", kRed, 0);
        square("PastBlue", kBlue, -100);
        // The boy's and the foreground cameras clear to transparent because their pictures lie
        // over a layer; the two layer cameras and the output clear to black.
        camera("Player Camera", 400, 1, Color::clear());
        camera("Past Camera", -100, 2, Color::black());
        camera("Past Foreground Camera", 300, 3, Color::clear());
        camera("Present Foreground Camera", 200, 4, Color::clear());
        cs = &camera("Present Camera", 0, 5, Color::black()).addComponent<CameraShader>();
        camera("Output", 1000, 10, Color::black()).addComponent<cam_placeholder>();
    }

    // Frames until the level's opening darkness has cleared.
    void Settle() {
        // The limit of 30 frames makes a fade that never ends fail the checks after it instead of
        // hanging the run.
        for (int i = 0; i < 30 && (cs->movingThrowDoor || cs->doorLerper.value > 0); ++i) frames(1);
    }

    // u and v are fractions of the screen and must stay below 1, since the product is cut to a
    // whole pixel: 0.9 of 32 columns is column 28, and 1 would lie one past the last.
    Rgba8 ScreenAt(float u, float v) {
        RenderTexture& s = RenderSystem::current()->screen();
        return s.pixel(static_cast<int>(u * s.width()), static_cast<int>(v * s.height()));
    }
};

TEST_F(Compositor, TheCamerasDrawIntoScreenSizedTexturesThatFollowTheScreen) {
    Rig();
    // The textures come with the first frame, not with the components.
    frames(1);
    ASSERT_TRUE(cs->presentRT);
    EXPECT_EQ(find("Past Camera")->getComponent<Camera>()->targetTexture(), cs->pastRT);
    EXPECT_EQ(cs->getComponent<Camera>()->targetTexture(), cs->presentRT);
    EXPECT_EQ(cs->material->getTexture("_PlayerTex"), cs->playerRT);
    EXPECT_EQ(cs->presentRT->depthBits(), 24);
    // A new size means new textures. The checks below compare with the pointers held now, so a
    // camera or material still bound to an old texture would fail.
    RenderSystem::current()->setResolution(40, 20, false);
    frames(1);
    for (const auto& rt :
         {cs->playerRT, cs->presentRT, cs->presentFRT, cs->pastRT, cs->pastFRT, cs->bufferRT}) {
        EXPECT_EQ(rt->width(), 40);
        EXPECT_EQ(rt->height(), 20);
    }
    EXPECT_EQ(find("Present Foreground Camera")->getComponent<Camera>()->targetTexture(), cs->presentFRT);
    EXPECT_EQ(cs->material->getTexture("_PastFTex"), cs->pastFRT);
}

// Each half of the door fade spans at least two frames, a slow frame's time being capped at 0.03 s;
// the end action runs once, at full darkness, and a request during the rise is ignored.
TEST_F(Compositor, TheDoorFadeRisesThenRunsItsActionThenFalls) {
    // At 10 frames per second a frame lasts 0.1 s but counts as 0.03 s, which keeps the fade from
    // passing in a single frame; at 60 the frame time is below the cap.
    for (int fps : {60, 10}) {
        SCOPED_TRACE(fps);
        Restart();
        Rig();
        Time::setTargetFrameRate(fps);
        // The opening darkness has to be over first, or the fade under test would overlap with it.
        Settle();
        ASSERT_FALSE(cs->movingThrowDoor);
        int runs = 0, ignored = 0, framesToDark = 0, framesToClear = 0;
        cs->MoveThrowDoor([&] { ++runs; });
        // No frame has passed since the first request, so the fade is still rising and this action
        // must be dropped, not stored in place of the first.
        cs->MoveThrowDoor([&] { ++ignored; });
        while (runs == 0 && framesToDark < 20) {
            // IsMovingThroughDoor is true for the rising half only, while movingThrowDoor stays
            // set until the picture is clear again.
            EXPECT_TRUE(cs->IsMovingThroughDoor());
            frames(1);
            ++framesToDark;
        }
        // The action ran in the frame just drawn, so the darkness must be exactly 1 here: whatever
        // the action moves is hidden by full black.
        EXPECT_EQ(cs->material->getFloat("_Darkness"), 1.0f);
        while (cs->movingThrowDoor && framesToClear < 20) {
            EXPECT_FALSE(cs->IsMovingThroughDoor());
            frames(1);
            ++framesToClear;
        }
        EXPECT_GE(framesToDark, 2);
        EXPECT_GE(framesToClear, 2);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(ignored, 0);
        EXPECT_EQ(cs->material->getFloat("_Darkness"), 0.0f);
    }
}

TEST_F(Compositor, TheBlendRunsItsActionOnceWhenItPassesTheSetValue) {
    Rig();
    cs->animValueWhenTeleport = 0.3f;
    frames(1);
    int runs = 0;
    float blendAtRun = -1;
    cs->Teleport([&] {
        ++runs;
        // The blend is read inside the action, because by the time the frame returns it could
        // differ from the value that set the action off.
        blendAtRun = cs->blend;
    });
    float before = 0;
    while (runs == 0) {
        EXPECT_TRUE(cs->IsJumping());
        // This keeps the blend from before the last frame. Below 0.3 before it and at least 0.3 in
        // it means the action ran in the very frame that crossed the value.
        before = cs->blend;
        frames(1);
    }
    EXPECT_LT(before, 0.3f);
    EXPECT_GE(blendAtRun, 0.3f);
    for (int i = 0; i < 40; ++i) frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cs->blend, 1.0f);
    EXPECT_FALSE(cs->IsJumping());
}

TEST_F(Compositor, SnapRunsItsActionAtTheNextCompositeAndCancelDropsIt) {
    Rig();
    frames(1);
    int runs = 0;
    // The snap only stores its action. The call returns with nothing run, and the next composite
    // both runs it and shows the past.
    cs->TeleportSnap([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(cs->IsJumping());
    frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cs->blend, 1.0f);

    cs->Teleport([&] { ++runs; }); // toward the present
    // The argument names the layer to rest in: false is the past, blend 1, and true the present,
    // blend 0. The stored action is dropped, so the count stays at 1 through all the frames that
    // follow.
    cs->PlsDontTeleport(false);
    for (int i = 0; i < 40; ++i) frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cs->blend, 1.0f);
    cs->Teleport([&] { ++runs; });
    // Two frames take this jump under way, so the cancel is tried on a moving blend and not just
    // on a fresh request.
    frames(2);
    cs->PlsDontTeleport(true);
    EXPECT_FALSE(cs->IsJumping());
    frames(40);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(cs->blend, 0.0f);
}

// The ramp starts with the first call only and stops short of 1, its last value staying.
TEST_F(Compositor, DeathRampsOnceAndKeepsItsLastValue) {
    Rig();
    // Half a second is 30 frames, so the ramp climbs by 1/30 a frame and its last value below 1 is
    // about 29/30 = 0.967.
    cs->deathLenght = 0.5f;
    frames(1);
    cs->Death();
    const float start = cs->deathStartTime;
    frames(10);
    // Ten frames in, the value is about 0.33. A second call that restarted the ramp would throw it
    // back to 0.
    cs->Death();
    EXPECT_EQ(cs->deathStartTime, start);
    EXPECT_NEAR(cs->material->getFloat("_DeathValue"), (Time::time() - start) / 0.5f, 1e-5f);
    frames(60);
    const float last = cs->material->getFloat("_DeathValue");
    EXPECT_GT(last, 0.9f);
    EXPECT_LT(last, 1.0f);
}

// Fault: an action run at the end of a blend or of a door fade may start the next one; its own
// successor is kept, not dropped with the action that stored it.
TEST_F(Compositor, AnEndActionThatStartsTheNextTransitionKeepsItsSuccessor) {
    Rig();
    Settle();
    int second = 0;
    // The inner call stores its action while the outer one is still running. Clearing the slot
    // after the outer action returns would lose it, and second would stay 0.
    cs->Teleport([&] { cs->Teleport([&] { ++second; }); });
    frames(60);
    EXPECT_EQ(second, 1);
    // Two jumps in a row lead to the past and back, so the blend ends where it began.
    EXPECT_EQ(cs->blend, 0.0f);

    int doors = 0;
    // The door has the same need: the inner request comes from the end action at full darkness,
    // when the first rise is over, and so must not be ignored.
    cs->MoveThrowDoor([&] { cs->MoveThrowDoor([&] { ++doors; }); });
    frames(60);
    EXPECT_EQ(doors, 1);
    EXPECT_FALSE(cs->movingThrowDoor);
}

// Fault: a second jump before the first blend reaches its midpoint. Each call's action flips the boy's
// layer, as the time jump does; once the blend has settled he stands in the layer it shows.
TEST_F(Compositor, RepeatedJumpsLeaveTheBoyInTheLayerTheBlendSettlesOn) {
    struct Case {
        std::vector<int> gaps; // frames before each further call
    };
    // A gap of 0 puts two calls in one frame, and the last row makes four calls in all. What
    // counts is whether the flips that really ran agree with the blend's final side, not how many
    // calls there were.
    for (const Case& c : {Case{{0}}, Case{{1}}, Case{{3}}, Case{{20}}, Case{{1, 1}}, Case{{2, 0, 5}}}) {
        Restart();
        Rig();
        frames(1);
        // The boy starts in the present, in step with the blend of 0 that a fresh rig shows.
        bool inPast = false;
        auto jump = [&] { cs->Teleport([&] { inPast = !inPast; }); };
        jump();
        for (int gap : c.gaps) {
            frames(gap);
            jump();
        }
        frames(60);
        ASSERT_FALSE(cs->IsJumping());
        EXPECT_EQ(inPast, cs->blend == 1.0f) << "calls " << c.gaps.size() + 1 << ", first gap " << c.gaps[0];
    }
}

TEST_F(Compositor, ThePictureMixesTheLayersLightsTheConeAndDarkensForDoorsAndPause) {
    Rig(true);
    Settle();
    frames(1);
    EXPECT_EQ(ScreenAt(0.5f, 0.5f), kRed);

    cs->Teleport(nullptr);
    // The blend is set one frame's step short of the middle, so the next frame brings it to 0.5
    // and the pixel to an even mix of red and blue.
    cs->teleportLerper.Set(0.5f - Time::deltaTime() / cs->teleportTime);
    frames(1);
    EXPECT_EQ(ScreenAt(0.5f, 0.5f), lerp8(kRed, kBlue, 128));
    cs->PlsDontTeleport(true);

    // The cone points right from the screen centre; the shift moves it a quarter screen left.
    cs->IsLampOn(true);
    cs->MaskShift({0.25f, 0});
    // The lamp's light fades in, so the cone is read only after ten frames.
    frames(10);
    // The unlit red is worked out with 8-bit helpers from the shader's ambient share, so the
    // pixels can be compared exactly and not within a tolerance.
    const Rgba8 dark{div255(255 * weight255(CompositeShader::ambient)), 0, 0, 255};
    EXPECT_EQ(ScreenAt(0.55f, 0.5f), kRed);
    // The cone starts at a quarter of the width. 0.1 lies behind it and 0.9 beyond its reach,
    // while 0.55 is in the light.
    EXPECT_EQ(ScreenAt(0.1f, 0.5f), dark);
    EXPECT_EQ(ScreenAt(0.9f, 0.5f), dark);
    // Half a turn points the cone left: 0.05 is now lit and 0.55 lies behind the lamp.
    cs->Angle = 180;
    frames(1);
    EXPECT_EQ(ScreenAt(0.05f, 0.5f), kRed);
    EXPECT_EQ(ScreenAt(0.55f, 0.5f), dark);
    cs->IsLampOn(false);
    frames(10);
    EXPECT_EQ(ScreenAt(0.55f, 0.5f), kRed);

    cs->MoveThrowDoor(nullptr);
    frames(1);
    const Rgba8 half = ScreenAt(0.5f, 0.5f);
    // After one frame of the rise the red is dimmed but not gone; two frames later it has to be
    // fully black.
    EXPECT_LT(half.r, 255);
    EXPECT_GT(half.r, 0);
    frames(2);
    EXPECT_EQ(ScreenAt(0.5f, 0.5f), (Rgba8{0, 0, 0, 255}));
    Settle();

    cs->setPause(true);
    frames(1);
    EXPECT_EQ(ScreenAt(0.5f, 0.5f), CompositeShader::PausePixel(kRed));
}

// The row form that full-screen draws take gives the per-pixel form's values, with every effect on, at
// rest in either layer and mid-jump, with translucent squares in part of each foreground's and the boy's
// view (the row form skips what lies outside them).
TEST_F(Compositor, BothFormsOfEachPassAgree) {
    Rig(true, 48, 20);
    // The squares sit at the spots of the present foreground, past foreground and boy cameras and
    // cover only part of each view, so the comparison takes in empty stretches, edges and
    // half-transparent pixels.
    square("PresentLeaf", {20, 200, 40, 128}, 201, 3, -4);
    square("PastLeaf", {200, 100, 20, 200}, 299, 2, 5);
    square("Boy", {250, 220, 180, 255}, 400, 1.5f, 1);
    Settle();
    cs->IsLampOn(true);
    cs->MaskShift({0.1f, -0.05f});
    cs->Angle = 30;
    cs->Dir(Direction::Right);
    cs->Anomaly(0.3f);
    cs->AnomalyShift({-0.1f, 0.1f});
    // The moments build on each other in this order: the jump is under way first, and each cancel
    // then puts the blend to rest on one side.
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"mid-jump", [&] { cs->Teleport(nullptr); }},
        {"in the past", [&] { cs->PlsDontTeleport(false); }},
        {"in the present", [&] { cs->PlsDontTeleport(true); }}};
    for (const auto& [moment, set] : moments) {
        set();
        frames(3);
        for (int pass : {0, 1}) {
            SCOPED_TRACE(std::string(moment) + ", pass " + std::to_string(pass));
            RenderTexture rows(48, 20), pixels(48, 20);
            // Both forms run with no frame between them, on the same source and the same material
            // values, so a difference can only come from the forms themselves.
            fullScreenRowPass(cs->presentRT.get(), rows, cs->material->prepareRowPass(pass));
            fullScreenPass(cs->presentRT.get(), pixels, cs->material->preparePass(pass));
            EXPECT_EQ(rows.pixels(), pixels.pixels());
        }
    }
}

TEST_F(Compositor, TheMenuEffectDarkensTowardTheTopAndBottom) {
    RenderSystem::current()->setResolution(16, 20, false);
    RenderSystem::current()->setAlwaysDraw(true);
    square("MenuRed", kRed, 0);
    camera("Menu", 0, 0, Color::black()).addComponent<MainMenu>();
    frames(1);
    EXPECT_EQ(ScreenAt(0.5f, 0.5f).r, 255);
    // 0.99 of 20 rows is row 19 and 0.0 is row 0, the two outermost. The red there must fall below
    // two thirds of its full 255, and by the same amount at both ends.
    EXPECT_LT(ScreenAt(0.5f, 0.99f).r, 170);
    EXPECT_EQ(ScreenAt(0.5f, 0.99f), ScreenAt(0.5f, 0.0f));
}

TEST_F(Compositor, LayerControllerPutsLayerZeroSpritesInFrontOfOrBehindTheBoy) {
    struct Case {
        int layer;
        const char* sorting;
        int order;
        int expected;
    };
    // For sprites on layer 0 the result is 11 in front of the boy and 12 behind him. Foreground
    // and Background decide alone, Default goes by the sign of the order with 0 counting as
    // behind, and an unknown sorting layer or a layer other than 0 is left as it was.
    const Case cases[] = {{0, "Foreground", 0, 11}, {0, "Background", 5, 12}, {0, "Default", 1, 11},
                          {0, "Default", 0, 12},    {0, "Default", -2, 12},   {0, "Other", 3, 0},
                          {4, "Foreground", 0, 4}};
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        GameObject& g = GameObject::create("Sprite");
        g.setLayer(c.layer);
        auto& r = g.addComponent<SpriteRenderer>();
        r.sortingLayerName = c.sorting;
        r.sortingOrder = c.order;
        objects.push_back(&g);
    }
    // The controller is created after the sprites, so they are all there when it starts.
    GameObject::create("Layers").addComponent<LayerController>();
    frames(1);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]->layer(), cases[i].expected) << cases[i].sorting << " " << cases[i].order;
}

TEST_F(Compositor, SpecialZoneGivesThePlayerItsOrderAndHisDefaultOnExit) {
    GameObject& boy = GameObject::create("Boy");
    boy.setTag("Player");
    GameObject& anim = GameObject::create("Anim");
    anim.transform().setParent(&boy.transform());
    GameObject& front = GameObject::create("Front");
    front.transform().setParent(&anim.transform());
    auto& g1 = anim.addComponent<SortingGroup>();
    auto& g2 = front.addComponent<SortingGroup>();
    // The front part is switched off before awake, so finding two groups below shows that inactive
    // children are searched as well.
    front.setActive(false);
    auto& col = boy.addComponent<physics::BoxCollider2D>();
    auto& z = boy.addComponent<ZIndexManager>();
    z.defaultZIndex = 7;
    z.animations = &anim;
    z.awake();
    EXPECT_EQ(z.sortingGroups.size(), 2u);
    EXPECT_EQ(g2.sortingOrder, 7);

    GameObject& other = GameObject::create("player"); // tag compared exactly
    other.setTag("player");
    auto& otherCol = other.addComponent<physics::BoxCollider2D>();
    other.addComponent<ZIndexManager>();
    auto& zone = GameObject::create("Zone").addComponent<SpecialZone>();
    EXPECT_EQ(zone.zIndex, -1);
    zone.onTriggerEnter(col);
    EXPECT_EQ(g1.sortingOrder, -1);
    EXPECT_EQ(g2.sortingOrder, -1);
    zone.onTriggerEnter(otherCol);
    EXPECT_EQ(other.getComponent<ZIndexManager>()->zIndex, 0);
    // The default changes while the boy is inside the zone. On leaving he must get 3, the value of
    // that moment, and not the 7 that held when he entered.
    z.defaultZIndex = 3;
    zone.onTriggerExit(col);
    EXPECT_EQ(z.zIndex, 3);
    EXPECT_EQ(g1.sortingOrder, 3);
}

TEST_F(Compositor, FlickerPulsesItsAlphaWhileOnScreen) {
    GameObject& g = GameObject::create("Glow");
    g.addComponent<SpriteRenderer>();
    auto& f = g.addComponent<Flicker>();
    frames(1);
    ASSERT_TRUE(f.mat);
    // A full pulse takes 1.5 s, which makes the top speed about 4.19 radians a second.
    EXPECT_FLOAT_EQ(f.maxOmega, 2 * math::PI / 1.5f);
    // The intensity is held to at most 1, so 3 counts as 1.
    f.setIntensity(3);
    EXPECT_EQ(f.factor, 1.0f);
    f.setIntensity(0.5f);
    const float v0 = f.value;
    frames(1);
    // The intensity slows the pulse as well as dimming it: at 0.5 the phase gains 4.19 * 0.5 / 60
    // = 0.035 in a frame, and the alpha swings between 0 and 0.35.
    EXPECT_NEAR(f.value - v0, f.maxOmega * 0.5f * Time::deltaTime(), 1e-5f);
    EXPECT_NEAR(f.mat->getFloat("_Alpha"), 0.5f * 0.7f * (std::sin(f.value) + 1) / 2, 1e-6f);
    f.StopFlicker();
    frames(2);
    EXPECT_EQ(f.mat->getFloat("_Alpha"), 0.0f);
    f.StartFlicker();
    // Leaving the screen disables the component, so an unseen glow costs no updates; coming back
    // enables it again.
    f.onBecameInvisible();
    EXPECT_FALSE(f.enabled());
    f.onBecameVisible();
    EXPECT_TRUE(f.enabled());
}

// Fault: a hint no store has initialised still fades and shows its picture.
TEST_F(Compositor, HintsFadeWithTheBoysDistanceAndShowTheKeyboardWithoutAGamepadAnswer) {
    // The values fit 1 - (d / 10)^2: distance 5 gives 1 - 0.25 = 0.75. From 10 on the result stays
    // 0 and does not turn negative.
    EXPECT_FLOAT_EQ(Helper::AlphaAt(5), 0.75f);
    EXPECT_EQ(Helper::AlphaAt(10), 0.0f);
    EXPECT_EQ(Helper::AlphaAt(12), 0.0f);
    GameObject& boy = GameObject::create("Boy");
    boy.addComponent<PlayerController>();
    boy.addComponent<InputManager>();
    GameObject& hint = GameObject::create("Hint");
    hint.transform().setPosition({5, 0, 0});
    auto& spr = hint.addComponent<SpriteRenderer>();
    auto& h = hint.addComponent<Helper>();
    h.gp.name = "HintPad";
    h.kb.name = "HintKeys";
    GameObject& image = GameObject::create("Image");
    // The boy stands at the origin, so this object is exactly 10 away, where the alpha reaches 0,
    // while the hint at distance 5 keeps 0.75.
    image.transform().setPosition({0, 10, 0});
    auto& imageSpr = image.addComponent<SpriteRenderer>();
    imageSpr.setSprite("Fixed");
    image.addComponent<Helper_Image>().kb.name = "HintKeys";
    auto& text = image.addComponent<ui::Text>();
    text.color = Color(0.2f, 0.4f, 0.6f, 1);
    auto& ht = image.addComponent<Helper_Text>();
    ht.ren = &imageSpr;
    ht.tex = &text;
    frames(2);
    EXPECT_FLOAT_EQ(spr.color().a, 0.75f);
    EXPECT_EQ(spr.spriteName(), "HintKeys");
    EXPECT_EQ(imageSpr.color().a, 0.0f);
    EXPECT_EQ(imageSpr.spriteName(), "Fixed");
    // Only the alpha may change; the text keeps its own red, green and blue.
    EXPECT_EQ(text.color, Color(0.2f, 0.4f, 0.6f, 0));
}

TEST_F(Compositor, TextureGeneratorDispatchesOverTheScreen) {
    RenderSystem::current()->setResolution(40, 8, false);
    // The kernel works in groups of 32 by 32. A screen of 40 by 8 needs two groups across and one
    // down, which cover 64 by 32 ids, so the kernel itself has to skip those outside the picture.
    ComputeShader::addKernel("Gen", {"Fill", 32, 32, 1, [](ComputeShader& s, ThreadId id) {
                                         RenderTexture* t = s.getTexture(0, "Result");
                                         if (id.x < s.getInt("width") && id.y < s.getInt("height"))
                                             t->setPixel(id.x, id.y, {9, 9, 9, 255});
                                     }});
    auto& gen = GameObject::create("Gen").addComponent<TextureGenerator>();
    gen.shader = "Gen";
    gen.awake();
    auto t = gen.Generate("Fill");
    EXPECT_EQ(t->width(), 40);
    EXPECT_TRUE(t->randomWrite());
    // This is the last pixel, in the second group. Were the number of groups rounded down to one,
    // it would stay unfilled.
    EXPECT_EQ(t->pixel(39, 7), (Rgba8{9, 9, 9, 255}));
}

TEST_F(Compositor, TextFancyEffectsKeepsTheColourAndItsToggle) {
    GameObject& g = GameObject::create("Fancy");
    g.addComponent<ui::Text>().color = Color(0.8f, 0.1f, 0.1f, 1);
    auto& f = g.addComponent<TextFancyEffects>();
    frames(1);
    // The effect hands the text's own colour on through its property block, so a red text stays
    // red under it.
    EXPECT_EQ(f.block->getColor("_Color"), Color(0.8f, 0.1f, 0.1f, 1));
    EXPECT_EQ(f.block->getFloat("_Toggle"), 0.0f);
}

} // namespace
