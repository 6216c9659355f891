/*
 * Builds small scenes in front of an orthographic camera, runs frames and checks pixels, callbacks
 * and log lines. Frames normally do no pixel work, so tests that read the screen ask for a drawn
 * frame first. The fixture fixes the screen at 160 x 100, which gives 20 pixels per world unit and
 * lets a world point be turned into a pixel by hand. Other tests run undrawn frames and watch
 * visibility, hooks, video events and screenshots, which follow the frame count and simulated
 * time.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>

using namespace engine;
using namespace engine::render;

// Counts the visibility callbacks its object receives.
class VisibilityProbe : public Component {
    ENGINE_COMPONENT(VisibilityProbe, Component)

    void onBecameVisible() override { events.push_back(true); }
    // True stands for becoming visible and false for becoming invisible, so one list holds the
    // full sequence of changes.
    void onBecameInvisible() override { events.push_back(false); }

    std::vector<bool> events;
};
ENGINE_REGISTER(VisibilityProbe)

// Logs its object's name when it becomes visible, to a log the test names.
class VisibleOrderProbe : public Component {
    ENGINE_COMPONENT(VisibleOrderProbe, Component)

    void onBecameVisible() override { log->push_back(gameObject().name()); }

    // Must be set before the object first comes into view, because the callback writes through it
    // without a check.
    std::vector<std::string>* log = nullptr;
};
ENGINE_REGISTER(VisibleOrderProbe)

namespace {

// Fully opaque colours, compared exactly. Tests that blend use a tolerance instead.
constexpr Rgba8 red{255, 0, 0, 255};
constexpr Rgba8 green{0, 255, 0, 255};
constexpr Rgba8 blue{0, 0, 255, 255};
constexpr Rgba8 black{0, 0, 0, 255};

// Gives each test an empty scene and a screen of known size. Helpers create cameras and sprites
// and read pixels back.
class Render : public testsupport::EngineTest {
protected:
    Render() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Test");
        system = engine().system<RenderSystem>();
        ASSERT_NE(system, nullptr);
        // 20 pixels per world unit: a 160 x 100 screen shows 8 x 5 units around the camera.
        system->setResolution(160, 100, false);
    }

    // The size is half the view's height: 2.5 shows 5 units over 100 pixels, and the 160 pixel
    // width then shows 8. Callers put cameras at z -10, in front of sprites at z 0.
    Camera& camera(const std::string& name, Vector3 at, float depth = 0, float size = 2.5f) {
        GameObject& g = GameObject::create(name);
        g.transform().setPosition(at);
        Camera& c = g.addComponent<Camera>();
        c.orthographicSize = size;
        c.depth = depth;
        c.backgroundColor = Color::black();
        return c;
    }

    SpriteRenderer& sprite(const std::string& spriteName, Vector3 at, const std::string& layer = "Default",
                           int order = 0) {
        // The object is named after its sprite, so several may share a name. Tests that tell them
        // apart rename them or keep the reference.
        GameObject& g = GameObject::create(spriteName);
        g.transform().setPosition(at);
        auto& r = g.addComponent<SpriteRenderer>();
        r.setSprite(spriteName);
        r.sortingLayerName = layer;
        r.sortingOrder = order;
        return r;
    }

    // The screen pixel under a world point of the camera at the origin.
    Rgba8 probe(Vector2 world) const {
        // Valid while a camera of size 2.5 sits at the origin. World (0.5, 0) becomes pixel (90,
        // 50), and y grows upwards in both systems.
        return system->screen().pixel(static_cast<int>(80 + world.x * 20),
                                      static_cast<int>(50 + world.y * 20));
    }

    void drawnFrame() {
        // Pixel work is switched on for a single frame and off again, so frames run later in the
        // same test stay cheap.
        system->setAlwaysDraw(true);
        frames(1);
        system->setAlwaysDraw(false);
    }

    RenderSystem* system = nullptr;
};

TEST_F(Render, SortsByLayerThenOrderThenDepthInAGroup) {
    camera("Main", {0, 0, -10});
    // Foreground beats a high order on Default, which beats an even higher order on Background.
    sprite("Blue", {0, 0}, "Background", 100);
    sprite("Green", {0.5f, 0}, "Default", 10);
    // Overlaps the green sprite with a lower order, yet the probe at (0.75, 0) expects red,
    // because the layer is compared before the order.
    sprite("Red", {1, 0}, "Foreground", -5);
    // On one layer and order, the nearer one (smaller z) is drawn last.
    sprite("Red", {-3, 0, 1});
    sprite("Green", {-3, 0, -1});
    // A sorting group sorts its children as one item, whatever their own orders.
    GameObject& group = GameObject::create("Group");
    group.transform().setPosition({0, 1.9f});
    auto& sg = group.addComponent<SortingGroup>();
    sg.sortingOrder = 50;
    // Its own order of -100 would put it behind the red sprite of order 20. Within the group the
    // 50 counts instead, so the probe at (0.25, 1.5) expects blue.
    auto& inGroup = sprite("Blue", {0, 1.9f}, "Default", -100);
    // The child is placed in world coordinates before it gets its parent, and it has to stay there
    // for the probe to hit it.
    inGroup.transform().setParent(&group.transform());
    sprite("Red", {0.5f, 1.9f}, "Default", 20);

    drawnFrame();
    const struct {
        Vector2 at;
        Rgba8 expected;
    } probes[] = {
        {{0.75f, 0}, red}, {{-0.25f, 0}, green},  {{-0.9f, 0}, blue},  {{1.9f, 0}, red},
        {{-3, 0}, green},  {{0.25f, 1.5f}, blue}, {{1.2f, 1.5f}, red}, {{3.5f, -2}, black},
    };
    // The last probe lies away from the sprites and expects the camera's black background.
    for (const auto& p : probes) {
        const Rgba8 got = probe(p.at);
        EXPECT_EQ(got, p.expected) << "at " << p.at.x << "," << p.at.y << " got " << int(got.r) << " "
                                   << int(got.g) << " " << int(got.b);
    }
}

TEST_F(Render, SpriteImageTintFlipAndAlpha) {
    camera("Main", {0, 0, -10});
    auto& img = sprite("LeftRight", {0, 0});
    drawnFrame();
    EXPECT_EQ(probe({-0.5f, 0}), red);
    EXPECT_EQ(probe({0.5f, 0}), blue);
    // Flipping mirrors the image around the sprite's own centre, so the two halves swap while the
    // object stays in place.
    img.setFlipX(true);
    // An alpha above one is limited when it is set, which is why the getter already answers 1.
    img.setColor({1, 1, 1, 3});
    EXPECT_EQ(img.color().a, 1);
    drawnFrame();
    EXPECT_EQ(probe({-0.5f, 0}), blue);
    EXPECT_EQ(probe({0.5f, 0}), red);
    img.setColor({1, 1, 1, 0.5f});
    drawnFrame();
    // Half of 255 over the black background is about 128. The tolerance of 2 leaves room for
    // rounding. The sprite is still flipped, so its right side is the red half.
    const Rgba8 half = probe({0.5f, 0});
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.b, 0);
}

TEST_F(Render, CameraIntoTextureThenFullScreenPassThroughShader) {
    // Two passes: the first mixes the source with a second texture, the second paints plain white.
    // The outer function reads the material's values once, and the function it returns runs for
    // single fragments with copies of them.
    Shaders::add(Shader{"Test/Mix",
                        {[](const Material& m) -> FragmentFunction {
                             const float amount = m.getFloat("_Amount");
                             const auto other = m.getTexture("_Other");
                             return [amount, other](const Fragment& f) {
                                 const Color a = f.sampleMain();
                                 // A material without the second texture counts as black, so the
                                 // green part becomes zero instead of reading through a null
                                 // pointer.
                                 const Color b = other ? other->sample(f.uv) : Color::black();
                                 return Color(a.r, b.g * amount, 1 - a.r, 1);
                             };
                         },
                         [](const Material&) -> FragmentFunction {
                             return [](const Fragment&) { return Color(1, 1, 1, 1); };
                         }}});
    // Both textures match the screen's size, so texture pixels and screen pixels line up in the
    // checks below.
    auto present = RenderTexture::create(160, 100, 24);
    auto past = RenderTexture::create(160, 100, 24);
    Camera& presentCam = camera("Present", {0, 0, -10});
    presentCam.setTargetTexture(present);
    presentCam.cullingMask = LayerMask{1u << 0};
    // Twenty units below the first camera, far more than the 5 units a view is high, so neither
    // sees the other's sprites.
    Camera& pastCam = camera("Past", {0, -20, -10});
    pastCam.setTargetTexture(past);
    // It looks at an empty place and gets its picture from the hook alone. Its depth of 5 makes it
    // draw after the two texture cameras at depth 0, so both textures are filled by then.
    Camera& output = camera("Output", {100, 100, -10}, 5);
    sprite("Red", {-2, 0});
    sprite("Green", {2, -20});
    sprite("Blue", {2, 0}).gameObject().setLayer(9); // culled by the present camera

    Material mat("Test/Mix");
    mat.setFloat("_Amount", 0.5f);
    mat.setTexture("_Other", past);
    int pass = 0;
    // The camera's own picture is ignored. The pass number is captured by reference, so changing
    // the variable later switches the pass without adding a second hook.
    output.addPostRender([&](RenderTexture&, RenderTexture& destination) {
        Graphics::blit(present.get(), &destination, &mat, pass);
    });
    drawnFrame();
    EXPECT_EQ(present->pixel(40, 50), red);
    EXPECT_EQ(present->pixel(120, 50), black);
    EXPECT_EQ(past->pixel(120, 50), green);
    // On the left the source is red, so blue is 1 - 1 = 0. On the right it is black, so blue is
    // full, and the other texture's green is halved to about 128.
    const Rgba8 left = probe({-2, 0}), right = probe({2, 0});
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.b, 0);
    EXPECT_EQ(right.r, 0);
    EXPECT_NEAR(right.g, 128, 1);
    EXPECT_EQ(right.b, 255);
    pass = 1;
    drawnFrame();
    EXPECT_EQ(probe({0, 0}), (Rgba8{255, 255, 255, 255}));
}

TEST_F(Render, HooksRunOncePerFrameHeadlessWithoutPixelWork) {
    Camera& cam = camera("Main", {0, 0, -10});
    GameObject& owner = GameObject::create("Owner");
    auto& probe = owner.addComponent<VisibilityProbe>();
    int calls = 0;
    // Registered with an owner: the hook runs while the owner is enabled, which is tested below by
    // disabling it.
    cam.addPostRender(
        [&](RenderTexture& source, RenderTexture& destination) {
            ++calls;
            EXPECT_EQ(destination.width(), 160);
            EXPECT_EQ(source.height(), 100);
            // Game state may change in a hook.
            if (calls == 2) GameObject::create("MadeInHook");
        },
        &probe);
    sprite("Red", {0, 0});
    frames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_NE(find("MadeInHook"), nullptr);
    // The hooks ran three times although no frame was drawn and the screen has no pixel memory.
    // The textures they receive still report the right sizes.
    EXPECT_EQ(system->framesDrawn(), 0);
    EXPECT_FALSE(system->screen().allocated());
    // Disabling the owner stops the hook though the camera is still active.
    probe.setEnabled(false);
    frames(1);
    EXPECT_EQ(calls, 3);
    // The owner is enabled again first, so the unchanged count can only be due to the disabled
    // camera.
    probe.setEnabled(true);
    cam.setEnabled(false);
    frames(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(Render, VisibilityCallbacksReachDisabledComponents) {
    Camera& cam = camera("Main", {0, 0, -10});
    auto& r = sprite("Red", {0, 0});
    auto& probe = r.gameObject().addComponent<VisibilityProbe>();
    // A disabled component still gets visibility callbacks, which lets it switch itself on when
    // its object comes into view.
    probe.setEnabled(false);
    // Two frames but one event: callbacks report changes, not the state in each frame.
    frames(2);
    EXPECT_EQ(probe.events, (std::vector<bool>{true}));
    EXPECT_TRUE(r.isVisible());
    // The view ends at x 4, so a sprite centred at 10 is completely outside.
    r.transform().setPosition({10, 0});
    frames(1);
    EXPECT_EQ(probe.events, (std::vector<bool>{true, false}));
    // Touching the view's edge counts as inside.
    r.transform().setPosition({5, 0});
    frames(1);
    EXPECT_EQ(probe.events.back(), true);
    // The mask leaves out layer 0, where the sprite lives. A camera that doesn't draw the layer
    // makes the sprite invisible even inside its view.
    cam.cullingMask = LayerMask{1u << 9};
    frames(1);
    EXPECT_EQ(probe.events.back(), false);
    cam.cullingMask = LayerMask{0xffffffffu};
    frames(1);
    // Switching the renderer off also counts as becoming invisible. That is the last false in the
    // sequence below.
    r.setEnabled(false);
    frames(1);
    EXPECT_EQ(probe.events, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(Render, RenderersRemovedBetweenFramesKeepTheOthersInRegistrationOrder) {
    camera("Main", {0, 0, -10});
    std::vector<std::string> log;
    std::vector<SpriteRenderer*> rs;
    // The index in the list equals the number in the name, s6 being entry 6. Destroyed entries are
    // left in place to keep that true, so they must not be used again.
    auto add = [&](const std::string& name) {
        // Starts far outside the view, so nothing is logged until the survivors are moved in.
        SpriteRenderer& r = sprite("Red", {100, 0});
        r.gameObject().setName(name);
        r.gameObject().addComponent<VisibleOrderProbe>().log = &log;
        rs.push_back(&r);
    };
    for (const char* name : {"s0", "s1", "s2", "s3", "s4", "s5"}) add(name);
    frames(1);
    // Removals on either side of a frame that closes the holes, then a newcomer.
    destroyImmediate(rs[1]->gameObject());
    destroyImmediate(rs[4]->gameObject());
    frames(1);
    destroyImmediate(rs[3]->gameObject());
    // Added while the hole of s3 is still open, with no frame between, so the newcomer must not
    // take over the place of a removed renderer.
    add("s6");
    destroyImmediate(rs[0]->gameObject());
    add("s7");
    // All four survivors enter the view in the same frame, so the order of the log is the order in
    // which the renderers are visited.
    for (std::size_t i : {2, 5, 6, 7}) rs[i]->transform().setPosition({0, 0});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s2", "s5", "s6", "s7"}));
}

TEST_F(Render, ScreenWorldRoundTripsAndMainCamera) {
    Camera& cam = camera("Main", {3, -2, -10}, 0, 5);
    cam.gameObject().setTag("MainCamera");
    camera("Other", {0, 0, -10}, -1);
    EXPECT_EQ(Camera::main(), &cam);
    // Cameras are listed by rising depth, so the one at -1 comes first although it was created
    // last.
    EXPECT_EQ(Camera::allCameras().front()->name(), "Other");
    // Size 5 on a 160 x 100 screen shows 5 units up and 8 sideways from the centre (3, -2), so the
    // corner is (-5, -7). The third number is the distance from the camera: 10 in front of z -10
    // gives z 0.
    const Vector3 lowerLeft = cam.screenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(lowerLeft.x, 3 - 8, 1e-4);
    EXPECT_NEAR(lowerLeft.y, -2 - 5, 1e-4);
    EXPECT_NEAR(lowerLeft.z, 0, 1e-4);
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 0}, {-7.25f, 4.5f, 1}, {100, -50, 3}};
    for (float size : {0.5f, 5.0f, 12.0f}) {
        cam.orthographicSize = size;
        for (Vector3 p : points) {
            // Points outside the view and at other depths are included, since the conversion has
            // to be reversible there too.
            const Vector3 back = cam.screenToWorldPoint(cam.worldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3);
            EXPECT_NEAR(back.y, p.y, 1e-3);
            EXPECT_NEAR(back.z, p.z, 1e-3);
        }
    }
    // The UI's screen-to-world seam goes through the camera drawing the layer last (here the main camera,
    // the deeper of the two), wired before the first frame.
    ASSERT_EQ(Time::frameCount(), 0);
    cam.orthographicSize = 5;
    // Pixel (80, 50) is the centre of the screen, so it maps to the camera's own position.
    const Vector2 viaUi = ui::UiSystem::current()->screenToWorld({80, 50}, 0).value();
    EXPECT_NEAR(viaUi.x, 3, 1e-4);
    EXPECT_NEAR(viaUi.y, -2, 1e-4);
}

TEST_F(Render, DisplayResolutionReachesInputAndCameras) {
    Camera& cam = camera("Main", {0, 0, -10});
    frames(1);
    Display::setResolution(400, 100, true);
    EXPECT_EQ(Display::width(), 400);
    EXPECT_TRUE(Display::fullScreen());
    EXPECT_EQ(input::InputSystem::current()->screenSize(), (Vector2{400, 100}));
    // The camera has no size of its own: 400 / 100 gives 4 without another frame having to run.
    EXPECT_FLOAT_EQ(cam.aspect(), 4);
    // A width of zero is refused as a whole, so the height stays at 100 instead of becoming 10.
    Display::setResolution(0, 10, false);
    EXPECT_EQ(Display::height(), 100);
    EXPECT_FALSE(Display::resolutions().empty());
    EXPECT_EQ(Display::nativeResolution(), (Resolution{1920, 1080, 60}));
    Display::setCursorVisible(false);
    EXPECT_FALSE(Display::cursorVisible());
}

TEST_F(Render, VideoEndAndFailureEvents) {
    GameObject& g = GameObject::create("Video");
    auto& v = g.addComponent<VideoPlayer>();
    v.clip = "Short";
    int ends = 0;
    std::vector<std::string> errors;
    v.loopPointReached.add([&](VideoPlayer&) { ++ends; });
    v.errorReceived.add([&](VideoPlayer&, const std::string& why) { errors.push_back(why); });
    v.play();
    EXPECT_TRUE(v.isPlaying());
    // The clip lasts half a second, which is 45 frames at 90 a second. Thirty frames fall short of
    // its end and sixty pass it.
    frames(30);
    EXPECT_EQ(ends, 0);
    frames(30);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(v.isPlaying());
    EXPECT_TRUE(errors.empty());
    // A screenshot of a playing video shows its placeholder, not the black screen.
    v.stop();
    v.play();
    drawnFrame();
    // There is no camera in this scene, so a pixel that isn't black has to come from the video.
    EXPECT_NE(system->screen().pixel(5, 50), black);

    // A clip that cannot play ends at once, after its error, so nobody waits for its end forever.
    std::vector<std::string> order;
    // These listeners join the earlier ones, which go on counting. They share one list, so the
    // order between the two kinds of event can be compared.
    v.loopPointReached.add([&](VideoPlayer&) { order.push_back("end"); });
    v.errorReceived.add([&](VideoPlayer&, const std::string&) { order.push_back("error"); });
    for (const char* bad : {"Missing", "NoLength", "Overflow", ""}) {
        v.stop();
        v.clip = bad;
        order.clear();
        // Both events are raised inside this call, as no frame runs before the checks. An empty
        // clip name fails in the same way as an unknown one.
        v.play();
        EXPECT_FALSE(v.isPlaying()) << bad;
        EXPECT_EQ(order, (std::vector<std::string>{"error", "end"})) << bad;
    }
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Missing"), std::string::npos);
    EXPECT_TRUE(log_->contains("[VideoPlayer]"));
    // Runs longer than the valid clip lasts, so an end still pending from a failed play would
    // raise the count above five.
    frames(60);
    EXPECT_EQ(ends, 5) << "one end for the played clip, one for each failed play, none later";
}

TEST_F(Render, APlaceholderVideoLastsItsStatedDurationEachTimeItIsPlayed) {
    auto& v = GameObject::create("Video").addComponent<VideoPlayer>();
    v.clip = "Short";
    int ends = 0;
    v.loopPointReached.add([&](VideoPlayer&) { ++ends; });
    // The length is known after preparing, before playback starts.
    ASSERT_TRUE(v.prepare());
    EXPECT_DOUBLE_EQ(v.length(), 0.5);
    for (int round = 0; round < 2; ++round) {
        v.play();
        double played = 0;
        // The limit of 2 seconds keeps a video that never ends from blocking the test. It then
        // fails on the measured time instead.
        while (ends == round && played < 2) {
            frames(1);
            played += Time::unscaledDeltaTime();
        }
        EXPECT_NEAR(played, 0.5, 1e-6) << "round " << round << ": a replay after the end starts over";
        EXPECT_DOUBLE_EQ(v.time(), 0.5);
        EXPECT_DOUBLE_EQ(v.length(), 0.5);
    }
    v.clip = "Missing";
    v.play();
    EXPECT_EQ(v.length(), 0) << "a clip that failed has no length of an earlier one";
}

TEST_F(Render, ScreenshotOfFrameNDecodes) {
    camera("Main", {0, 0, -10});
    sprite("Green", {0, 0});
    const std::string path = userDir_.path() + "/shot.png";
    // The number is the frame to capture. Two frames leave no file, and the next two include frame
    // 3, when it is written.
    ASSERT_TRUE(requestScreenshot(path, 3));
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    frames(2);
    ASSERT_TRUE(system->screenshotWritten());
    // Four frames have run but one was drawn: the screenshot switches pixel work on for its own
    // frame alone.
    EXPECT_EQ(system->framesDrawn(), 1);
    auto decoded = Texture::loadPng(path);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 160);
    EXPECT_EQ(decoded->height(), 100);
    EXPECT_EQ(decoded->pixel(80, 50), green);
    EXPECT_EQ(decoded->pixel(2, 2), black);
    // Rows are written top first: the lower left of the frame stays the lower left once decoded.
    system->requestScreenshot(userDir_.path() + "/no/such/dir/shot.png", Time::frameCount() + 1);
    // Runs the frame the second request named. The folder doesn't exist, so the write fails, and
    // the flag that was true after the first screenshot has to turn false again.
    frames(1);
    EXPECT_FALSE(system->screenshotWritten());
    EXPECT_TRUE(log_->contains("cannot be written"));
}

TEST_F(Render, LinesParticlesTilemapsAndText) {
    camera("Main", {0, 0, -10});
    GameObject& line = GameObject::create("Line");
    auto& lr = line.addComponent<LineRenderer>();
    // Runs along y -2 with a width of 0.2 units, which is 4 pixels, so the probe at (0, -2) falls
    // on it.
    lr.positions = {{-4, -2}, {4, -2}};
    lr.width = 0.2f;
    lr.color = Color(0, 0, 1, 1);

    GameObject& tiles = GameObject::create("Tiles");
    tiles.transform().setPosition({-4, 0});
    auto& tm = tiles.addComponent<Tilemap>();
    // Tiles are one unit wide and start at the tilemap's position. Cell (0, 0) reaches from x -4
    // to -3, so its centre is probed at (-3.5, 0.5).
    tm.setTile(0, 0, "Red");
    tm.setTile(1, 0, "Green");
    // Setting an occupied cell replaces its tile, both in the lookup and in the drawn picture.
    tm.setTile(1, 0, "Blue");
    EXPECT_EQ(tm.getTile(1, 0), "Blue");
    EXPECT_FALSE(tm.getTile(2, 0).has_value());

    GameObject& fx = GameObject::create("Particles");
    auto& ps = fx.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // Clears the system first, so that the counts below start from zero.
    ps.stop(true);
    // Emitting by hand also sets the system playing, even though it was stopped just before.
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_TRUE(ps.isPlaying());
    ps.play();
    // Half a second of normal emission adds five particles to the five emitted by hand.
    ps.simulate(0.5f);
    EXPECT_EQ(ps.particleCount(), 10);
    // Stopping ends the emission but lets living particles finish. After one more second none is
    // left, and the system then no longer counts as playing.
    ps.stop();
    ps.simulate(1.0f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());

    GameObject& canvas = GameObject::create("Canvas");
    ui::rectTransformOf(canvas);
    canvas.addComponent<ui::Canvas>();
    GameObject& label = GameObject::create("Label");
    label.transform().setParent(&canvas.transform(), false);
    // The label is as wide as the screen, and its centred text lands in the middle rows searched
    // below.
    ui::rectTransformOf(label).sizeDelta = {160, 40};
    auto& text = label.addComponent<ui::Text>();
    text.text = "HHHH";
    text.fontSize = 30;
    text.color = Color::white();
    text.alignment = ui::TextAnchor::MiddleCenter;

    drawnFrame();
    EXPECT_EQ(probe({0, -2}), blue);
    EXPECT_EQ(probe({-3.5f, 0.5f}), red);
    EXPECT_EQ(probe({-2.5f, 0.5f}), blue);
    // Counts pixels bright in both red and green. The text is white and passes, while the pure red
    // and blue of the tiles and line do not.
    int lit = 0;
    for (int x = 0; x < 160; ++x)
        for (int y = 40; y < 60; ++y)
            lit += system->screen().pixel(x, y).r > 200 && system->screen().pixel(x, y).g > 200;
    // A loose lower bound: it proves that glyphs were drawn without depending on the exact shape
    // of the font.
    EXPECT_GT(lit, 20);
}

TEST_F(Render, BadSpriteDataFallsBackToAGreySquare) {
    camera("Main", {0, 0, -10});
    auto& r = sprite("Broken", {0, 0});
    auto& missing = sprite("NoSuchSprite", {3, 0});
    drawnFrame();
    // The placeholder is half grey: 0.5 of 255 rounds to 128.
    EXPECT_EQ(probe({0, 0}), (Rgba8{128, 128, 128, 255}));
    // The placeholder has a size, so an object with a missing sprite still takes part in culling.
    EXPECT_TRUE(missing.bounds().valid);
    EXPECT_TRUE(log_->contains("[Sprites]"));
    // An empty name means no sprite at all rather than a missing one, so there is no placeholder
    // and no valid bounds.
    r.setSprite("");
    EXPECT_FALSE(r.bounds().valid);
}

} // namespace
