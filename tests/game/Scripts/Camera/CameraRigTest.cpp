// The camera rig on a small rig of its own: a still boy whose head and lamp points are plain
// transforms, the five cameras and the output camera, and zones made of trigger boxes.

#include "support/BoyRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Camera/CamBound.h"
#include "game/Scripts/Camera/CameraShader.h"
#include "game/Scripts/Camera/DoorQueue.h"
#include "game/Scripts/Camera/Parallaxer.h"
#include "game/Scripts/Camera/cam_placeholder.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerCoords.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace Veskal;

namespace {

// 32 frames per second: steps that floats add up exactly; the 2 s shake moves 1/64 a frame.
constexpr int Fps = 32;
constexpr float Frame = 1.0f / Fps;
// The headless screen is 1280 × 720.
constexpr float Aspect = 16.0f / 9.0f;

struct Zone {
    const char* location;
    float left, bottom, right, top;
    float size = 5;
    bool freezeY = false;
};

// A test calls build before it touches the rig. A table test calls build and clear by turns, so
// each row starts with fresh objects. Whatever a case creates hangs below one root object, and
// dropping the root drops the whole case.
class Rig : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("Rig");
    }

    // The parent is set first and the position after it, so p is where the object ends up. While
    // there is no root the object stays at the top of the scene.
    GameObject& at(const char* name, Vector3 p = {}) {
        GameObject& g = GameObject::create(name);
        if (root_) g.transform().setParent(&root_->transform(), false);
        g.transform().setPosition(p);
        return g;
    }
    // The past layer lies 100 below the present one, so y 3 in the present and y -97 in the past
    // are the same spot. The tests on scripted targets count on that offset.
    void addLayers() {
        at("Present", {0, 0, 0});
        at("Past", {0, -100, 0});
        at("GameManager").addComponent<GameManager>();
    }
    // The zones are created in list order, which matters where several could apply or none does.
    // Edges 10, 0, 30, 12 become a box 20 wide and 12 high centred on (20, 6).
    void addZones(const std::vector<Zone>& zones) {
        for (const Zone& z : zones) {
            GameObject& g = at(z.location, {(z.left + z.right) / 2, (z.bottom + z.top) / 2, 0});
            testsupport::triggerBox(g, {z.right - z.left, z.top - z.bottom});
            auto& b = g.addComponent<CamBound>();
            // The zone takes its edges from the trigger box, so the box has to be on the object
            // with its final size.
            b.inheritColliderBounds = true;
            b.location = z.location;
            b.size = z.size;
            b.freezeY = z.freezeY;
        }
    }
    // The boy (left still), his head 1 above him, the cameras and, last, the rig.
    void build(Vector3 boyAt, const std::vector<Zone>& zones, bool layers = true, bool shader = true) {
        root_ = &GameObject::create("Case");
        if (layers) addLayers();
        boy = &testsupport::stillBoy(at("Player", boyAt));
        coords = &at("Coords").addComponent<PlayerCoords>();
        // The head is no child of the boy. Its position counts as an offset from him: a boy at (3,
        // 2) with the head at (0, 1) gives the aim point (3, 3).
        head = &at("Head", {0, 1, 0}).transform();
        lamp = &at("Lamp", {0.5f, 0.5f, 0}).transform();
        lamp->setEulerZ(30);
        coords->frontHead = head;
        coords->lamp = lamp;
        GameObject& gc = at("GlobalController");
        gc.setTag("GlobalController");
        for (const char* name : {"Present Camera", "Past Camera", "Player Camera", "Output Camera"}) {
            // The cameras start at (7, 7), a place no test aims at, so a camera still there has
            // not been moved by the rig.
            GameObject& c = at(name, {7, 7, -10});
            c.addComponent<render::Camera>();
            if (shader && std::string(name) == "Present Camera") c.addComponent<CameraShader>();
            // The compositor's effects advance as the output camera draws.
            if (shader && std::string(name) == "Output Camera") c.addComponent<cam_placeholder>();
        }
        addZones(zones);
        GameObject& holder = at("CamManager");
        holder.transform().setParent(&gc.transform(), false);
        rig = &holder.addComponent<CamManager>();
        // One frame lets the new components start, so that a test can call the rig straight after
        // build.
        frames(1);
    }
    void clear() {
        // The objects must be gone at once, not at the end of a frame, because the next build
        // creates objects with the same names and tags in the same scene.
        destroyImmediate(*root_);
        root_ = nullptr;
    }
    Vector3 present() const { return rig->PresentCam->transform().position(); }
    float size() const { return rig->PresentCam->getComponent<render::Camera>()->orthographicSize; }

    GameObject* root_ = nullptr;
    PlayerController* boy = nullptr;
    PlayerCoords* coords = nullptr;
    Transform* head = nullptr;
    Transform* lamp = nullptr;
    CamManager* rig = nullptr;
};

// ---- Zone choice and clamping ------------------------------------------------------------------

struct ZoneCase {
    const char* what;
    std::vector<Zone> zones;
    Vector3 boy; // the aim point is 1 above him
    Vector2 camera;
    float size;
    const char* location;
};

TEST_F(Rig, TheAimPointChoosesTheZoneThatClampsAndZoomsTheCamera) {
    // Half the width of a size 5 view is 5 * 16 / 9 = 8.89, so inside Wide the camera's x can run
    // from -41.11 to 41.11. Wide is exactly as high as that view, which leaves y = 5 as the only
    // height.
    const float halfWidth = 5 * Aspect;
    const Zone wide{"Wide", -50, 0, 50, 10};
    // A size 6 view is 12 * 16 / 9 = 21.33 wide, more than the 20 units of the room, so no clamped
    // x exists and the camera takes the middle, 20.
    const Zone room{"Room", 10, 0, 30, 12, 6};    // 20 wide, narrower than a view of size 6
    const Zone upper{"Upper", -50, 2.5f, 50, 20}; // holds the aim point, 1 above the boy, not the boy
    // The order of the zones within a row is part of the case. In Tall, 20 high, the view's centre
    // may lie between y 5 and 15: the aim at y 2 is raised to 5, while freezeY ignores the aim and
    // takes 10.
    const ZoneCase cases[] = {
        {"inside one zone: x free, y held where the view fills the zone",
         {wide},
         {3, 2, 0},
         {3, 5},
         5,
         "Wide"},
        {"at the zone's edge the view stays inside", {wide}, {-49, 2, 0}, {-50 + halfWidth, 5}, 5, "Wide"},
        {"in two zones the first that holds the boy too, narrower than the view: its middle",
         {room, wide},
         {20, 2, 0},
         {20, 6},
         6,
         "Room"},
        {"a later zone replaces one that holds the aim alone", {upper, room}, {20, 2, 0}, {20, 6}, 6, "Room"},
        {"in no zone: the second of the list", {room, wide}, {200, 2, 0}, {50 - halfWidth, 5}, 5, "Wide"},
        {"in no zone with one zone only: that one", {wide}, {200, 2, 0}, {50 - halfWidth, 5}, 5, "Wide"},
        {"without freezeY the aim's y is clamped", {{"Tall", -50, 0, 50, 20}}, {0, 1, 0}, {0, 5}, 5, "Tall"},
        {"freezeY holds the middle line", {{"Tall", -50, 0, 50, 20, 5, true}}, {0, 1, 0}, {0, 10}, 5, "Tall"},
    };
    for (const ZoneCase& c : cases) {
        build(c.boy, c.zones);
        // Snap puts the camera at its goal in one go. Without it a row would measure how far the
        // glide has come, not where it leads.
        rig->Snap();
        EXPECT_NEAR(present().x, c.camera.x, 1e-4f) << c.what;
        EXPECT_NEAR(present().y, c.camera.y, 1e-4f) << c.what;
        EXPECT_FLOAT_EQ(present().z, -10) << c.what;
        EXPECT_FLOAT_EQ(size(), c.size) << c.what;
        EXPECT_FLOAT_EQ(rig->CamHeight, 2 * c.size) << c.what;
        EXPECT_EQ(coords->Location(), c.location) << c.what;
        clear();
    }
}

// The warning is counted after the frame in build, a snap and ten more frames, so a message
// repeated each frame would fail the test.
TEST_F(Rig, WithoutAnyZoneTheCamerasStayAndOneWarningIsLogged) {
    build({3, 2, 0}, {});
    rig->Snap();
    frames(10);
    EXPECT_FLOAT_EQ(present().x, 7);
    EXPECT_FLOAT_EQ(present().y, 7);
    EXPECT_EQ(log_->count("no camera zone"), 1);
}

TEST_F(Rig, ABoyOutsideEveryZoneKeepsTheLastZoneHeWasInOrElseTheAimsZone) {
    // "High" holds the aim point while the boy stands below it, outside every zone.
    build({0, 3.5f, 0}, {{"High", -100, 4, 100, 20}, {"Low", -50, 0, 50, 3}});
    EXPECT_EQ(coords->Location(), "High") << "never in a zone: the aim's zone";
    // Raising the head separates the aim from the boy: with him at y 1 the aim is at y 6, inside
    // High, while he himself stands in Low.
    head->setPosition({0, 5, 0});
    boy->transform().setPosition({0, 1, 0});
    frames(1);
    EXPECT_EQ(coords->Location(), "Low");
    // At x 60 he is past Low's right edge, 50, and the aim (60, 6) is still inside High.
    boy->transform().setPosition({60, 1, 0});
    frames(1);
    EXPECT_EQ(coords->Location(), "Low") << "outside every zone again: where he was last";
    // Two answers are kept apart here: the camera's zone follows the aim point, the boy's location
    // follows where he stands.
    EXPECT_EQ(rig->currentBound->location, "High");
}

// ---- Following -----------------------------------------------------------------------------------

struct MoveCase {
    const char* what;
    // The camera starts exactly over the aim, so this is also the sideways gap it has to close.
    float step;  // how far the boy moves along x
    float moved; // how far the camera follows in one frame
};

// Top speed is 5 units a second, or 0.156 in a frame, spent along the 3D direction. For 3 units
// sideways the distance is sqrt(9 + 100) = 10.44, so x gains only 0.156 * 3 / 10.44 = 0.045.
TEST_F(Rig, TheCameraGlidesAtItsTopSpeedAndJumpsAtFifteenUnitsCountingDepth) {
    // The aim lies at the boy's depth 0, the camera at -10: the depth counts in the distance.
    const auto glide = [](float dx) { return 5 * Frame * dx / std::sqrt(dx * dx + 100); };
    const MoveCase cases[] = {
        {"3 units off: a glide along the 3D direction", 3, glide(3)},
        {"11 units off (14.87 in 3D): still a glide", 11, glide(11)},
        {"12 units off (15.62 in 3D): a jump onto the aim", 12, 12},
    };
    for (const MoveCase& c : cases) {
        // The zone is so large that its edges never clamp the view here; the measured movement is
        // that of the follow step alone.
        build({0, 50, 0}, {{"Big", -200, -100, 200, 200}});
        rig->Snap();
        const Vector3 before = present();
        boy->transform().setPosition({c.step, 50, 0});
        frames(1);
        EXPECT_NEAR(present().x - before.x, c.moved, 1e-4f) << c.what;
        // Depth counts in the distance but is not travelled: the camera has to keep its own z.
        EXPECT_FLOAT_EQ(present().z, -10) << c.what;
        clear();
    }
}

TEST_F(Rig, AShakeShrinksTheViewByUpToHalfAUnitAtOneSecondAndEndsAtTwo) {
    build({0, 2, 0}, {{"Wide", -50, 0, 50, 10}});
    rig->ShakeAShacker();
    // The view shrinks in a straight line: 16 frames of 1/64 take 0.25 off the size of 5, the next
    // 16 another 0.25, and the second half of the shake gives it all back.
    frames(Fps / 2);
    EXPECT_NEAR(size(), 4.75f, 1e-4f);
    frames(Fps / 2);
    EXPECT_NEAR(size(), 4.5f, 1e-4f) << "strongest at 1 s";
    frames(Fps);
    EXPECT_FLOAT_EQ(size(), 5) << "over at 2 s";
    // A few frames more show that the size rests at the zone's own value and the shake does not
    // start over.
    frames(4);
    EXPECT_FLOAT_EQ(size(), 5);
}

TEST_F(Rig, AScriptedTargetInThePastIsFollowedAtItsPresentTwin) {
    build({0, 2, 0}, {{"Wide", -50, 0, 50, 10}});
    // The twin of y -97 is -97 + 100 = 3. The expected y is 3 although Wide would hold the camera
    // at 5 for the boy, so a scripted target is followed without the zone's clamp and without the
    // head's offset.
    Transform& target = at("Target", {5, -97, 0}).transform();
    rig->Slave(&target);
    rig->Snap();
    EXPECT_NEAR(present().x, 5, 1e-5f);
    EXPECT_NEAR(present().y, 3, 1e-5f);
    const Vector3 past = rig->PastCam->transform().position();
    EXPECT_NEAR(past.y, -97, 1e-4f) << "the past camera looks at the matching spot";
    const Vector3 player = rig->PlayerCam->transform().position();
    EXPECT_NEAR(player.x, 5, 1e-5f) << "the present camera's place minus the boy's";
    EXPECT_NEAR(player.y, 1, 1e-5f);
    rig->Free();
    rig->Snap();
    EXPECT_NEAR(present().x, 0, 1e-5f) << "freed, it follows the boy again";
}

// ---- Door transition and the compositor --------------------------------------------------------

TEST_F(Rig, TheDoorsEndActionRunsOnceBetweenSnaps) {
    build({0, 2, 0}, {{"Wide", -50, 0, 50, 10}});
    // No frame runs between this move and the request, so the camera is still over x 0 when the
    // door starts. Both 20 and -20 lie within the clamp of 41.11 and come out unchanged.
    boy->transform().setPosition({20, 2, 0});
    int ran = 0;
    float cameraAtEnd = 0;
    // The action holds references to this test's locals, so it has to run before the test returns;
    // the 20 frames below, 0.625 s, cover the whole rise.
    rig->MoveThrowDoor([&] {
        ++ran;
        cameraAtEnd = present().x;
        boy->transform().setPosition({-20, 2, 0});
    });
    frames(20);
    EXPECT_EQ(ran, 1);
    EXPECT_NEAR(cameraAtEnd, 20, 1e-5f) << "snapped before the action";
    EXPECT_NEAR(present().x, -20, 1e-5f) << "and after it";
    EXPECT_FALSE(rig->stoppedfallback);
}

// A fade like the compositor's: it ignores requests while rising and runs the end at darkness.
struct Fade {
    bool rising = false;
    DoorQueue::Action end;
    void Ask(DoorQueue::Action a) {
        if (rising) return;
        rising = true;
        end = std::move(a);
    }
    void Darkness() {
        // The fade is marked as over and its action moved out before the action runs. An action
        // that asks for another fade is then accepted, and what it stores is not overwritten.
        rising = false;
        DoorQueue::Action e = std::move(end);
        if (e) e();
    }
};

TEST(DoorRequests, ARequestDuringARisingFadeWaitsForItAndItsEndRunsOnce) {
    Fade fade;
    DoorQueue doors;
    const auto ask = [&](DoorQueue::Action a) { fade.Ask(std::move(a)); };
    // Pump takes a function rather than a value, so it can ask for the state anew after a request
    // has started a fade.
    const auto rising = [&] { return fade.rising; };
    std::vector<std::string> ran;
    // The flag is read at each call: false here, so the fade starts at once, and true for the next
    // request, which therefore has to wait.
    doors.Request([&] { ran.push_back("first"); }, fade.rising, ask);
    doors.Request([&] { ran.push_back("second"); }, fade.rising, ask);
    EXPECT_FALSE(doors.Empty()) << "the fade is rising: the second waits";
    doors.Pump(rising, ask);
    EXPECT_FALSE(doors.Empty()) << "still rising";
    fade.Darkness();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    doors.Pump(rising, ask);
    EXPECT_TRUE(doors.Empty());
    EXPECT_TRUE(fade.rising) << "the second request made its own fade";
    fade.Darkness();
    // Pumping the empty queue must change nothing; a request handed out twice would show up in the
    // list below.
    doors.Pump(rising, ask);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Rig, AGameManagerAndACompositorThatComeLaterAreFound) {
    build({0, 2, 0}, {{"Wide", -50, 0, 50, 10}}, false, false);
    Transform& target = at("Target", {5, -97, 0}).transform();
    rig->Slave(&target);
    // One frame runs with neither a game manager nor a compositor, so the rig has to look for them
    // again later instead of settling the matter at its start.
    frames(1);
    addLayers();
    CameraShader& shader = rig->PresentCam->addComponent<CameraShader>();
    frames(1);
    EXPECT_NEAR(shader.Angle, 150, 1e-3f) << "the lamp angle, 180 - 30";
    EXPECT_NEAR(rig->PastCam->transform().position().y, -97, 1e-4f) << "the game manager gives the twin";
}

// ---- Parallax ----------------------------------------------------------------------------------

struct ParallaxCase {
    float depth;
    float moved; // the plane's x movement when the camera moves 4 to the right
};

TEST_F(Rig, AParallaxPlaneMovesByItsDepthAndOneAtDepthZeroStays) {
    // The expected values fit 4 * (1 - 10 / depth), 10 being the camera's distance from z 0: depth
    // 5 gives -4, depth 20 gives 2. Depth 0 has no such quotient and the plane stays put.
    const ParallaxCase cases[] = {{5, -4}, {10, 0}, {20, 2}, {0, 0}};
    for (const ParallaxCase& c : cases) {
        build({0, 2, 0}, {{"Big", -200, -100, 200, 200}});
        Transform& target = at("Target", {0, 3, 0}).transform();
        rig->Slave(&target);
        rig->Snap();
        Parallaxer& plane = at("Plane", {0, 2, 0}).addComponent<Parallaxer>();
        plane.Depth = c.depth;
        // The plane needs a frame with the camera at its first place, so that the movement of 4 is
        // measured from there.
        frames(1);
        target.setPosition({4, 3, 0});
        // The snap makes the camera cover all 4 units before the plane's next frame; gliding, it
        // would be only a fraction of the way.
        rig->Snap();
        frames(1);
        EXPECT_NEAR(plane.transform().position().x, c.moved, 1e-4f) << "depth " << c.depth;
        EXPECT_FLOAT_EQ(plane.transform().position().y, 2) << "depth " << c.depth;
        clear();
    }
}

} // namespace
