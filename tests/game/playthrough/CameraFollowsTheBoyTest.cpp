// The camera rig in the first level's test bed (T_Field): the boy, driven by the stick, walks right from the
// spawn point, and the present camera follows him inside the limits of the zone it is in.

#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Camera/CamBound.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerCoords.h"

using namespace engine;
using namespace Veskal;

namespace {

// Loads the test bed, holds the stick to the right and checks the camera against its current zone
// after every step, so one frame outside the limits fails the test even if the camera ends up in
// the right place.
class CameraInTheField : public testsupport::EngineTest {};

TEST_F(CameraInTheField, ThePresentCameraFollowsTheBoyInsideTheZoneLimits) {
    ASSERT_TRUE(testsupport::startTestBed(engine()));
    PlayerController* boy = nullptr;
    // Loading takes a number of steps, so the boy is looked up only once the level and character
    // scenes are in and the controller has finished preparing. After 600 steps boy stays null and
    // the assertion below fails.
    for (int i = 0; i < 600 && !boy; ++i) {
        engine().step();
        const Scene* s = SceneManager::activeScene();
        const GameController* gc = findObjectOfType<GameController>();
        if (s && s->name() == "T_Field" && SceneManager::isLoaded("Character") && gc && !gc->prepare &&
            !gc->loading)
            boy = findObjectOfType<PlayerController>();
    }
    ASSERT_NE(boy, nullptr);
    frames(30);
    CamManager* rig = findObjectOfType<CamManager>();
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(rig->PresentCam.get(), nullptr);
    // A reference, so each later position() reads the camera's current place, while startX keeps
    // the old one.
    const Transform& cam = rig->PresentCam->transform();
    const float startX = cam.position().x;
    EXPECT_EQ(findObjectOfType<PlayerCoords>()->Location(), "Field");

    findObjectOfType<Porting::VirtualJoystick>()->joystickInput = {0.8f, 0};
    for (int frame = 0; frame < 360; ++frame) {
        engine().step();
        const Vector3 c = cam.position();
        // Read anew each frame, since the limits change if the camera passes into another zone.
        const CamBound* zone = rig->currentBound.get();
        ASSERT_NE(zone, nullptr) << "frame " << frame;
        EXPECT_GE(c.x, zone->leftCam - 1e-4f) << "frame " << frame;
        EXPECT_LE(c.x, zone->rightCam + 1e-4f) << "frame " << frame;
        EXPECT_GE(c.y, zone->bottomCam - 1e-4f) << "frame " << frame;
        EXPECT_LE(c.y, zone->topCam + 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ(c.z, rig->camDist);
        EXPECT_LT(std::abs(c.x - boy->Position().x), rig->maxDistance) << "frame " << frame;
    }
    // Without these two checks, a boy and camera that never moved could pass the whole loop.
    EXPECT_GT(cam.position().x, startX + 3) << "the camera went with him";
    EXPECT_GT(boy->Position().x, startX + 3);
}

} // namespace
