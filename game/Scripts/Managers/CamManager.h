#pragma once
// The camera rig under the object tagged "GlobalController": after every frame's updates it moves the
// five level cameras onto the boy's head (or a scripted target) inside the camera zones (CamBound),
// which also set the zoom; it limits the camera's speed, shakes it on demand and hands the lamp's
// place and angle to the compositor (CameraShader), and it is the way scripts ask the compositor for
// the door fade, the present/past blend and the death effect.
//
// The output camera is the object named "Output Camera"; it will carry the compositor's
// cam_placeholder, whose hook draws the composite to the screen.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Camera/DoorQueue.h"
#include "game/Scripts/Other/Lerper.h"

#include <functional>
#include <vector>

namespace Veskal {

class CamBound;
class CameraShader;
class GameManager;
class PlayerCoords;

class CamManager : public engine::Component {
    ENGINE_COMPONENT(CamManager, engine::Component)

    // Depth (z) of every camera.
    float camDist = -10;
    // At or beyond this distance from its aim the present camera jumps there.
    float maxDistance = 15;
    // Units per second.
    float maxSpeed = 5;
    // Looked up at creation and again while missing.
    engine::Ref<GameManager> gameManager;
    engine::Ref<PlayerCoords> playerCoords;
    engine::Ref<CameraShader> camShader;
    engine::Vector3 aim;
    // Every zone of the scene, in lookup order.
    std::vector<engine::Ref<CamBound>> bounds;
    // Scripted target; none: follow the boy.
    engine::Ref<engine::Transform> target;
    // Shake progress; a shake runs while it ramps toward 1.
    Lerper shakeLrp{0, 2};
    float shakesize = 0;
    engine::Vector3 shakepos;
    float shakeArg = 0;
    engine::Vector3 shakeOffset;
    engine::Ref<engine::GameObject> PresentCam;
    engine::Ref<engine::GameObject> PastCam;
    engine::Ref<engine::GameObject> PastFCam;
    engine::Ref<engine::GameObject> PlayerCam;
    engine::Ref<engine::GameObject> PresentFCam;
    engine::Ref<engine::GameObject> DerpCam;
    // World width and height the cameras show.
    float CamWidth = 0;
    float CamHeight = 0;
    // Written by the game manager, passed to the compositor every frame.
    bool isLampOn = false;
    // This rig paused the forced return from the past for a door transition.
    bool stoppedfallback = false;
    // The boy's aim point before and after clamping.
    engine::Vector3 playerPos;
    // The zone holding the aim point, and the one holding the boy, this frame.
    engine::Ref<CamBound> currentBound;
    engine::Ref<CamBound> realPlayerBound;
    float dist = 0;
    engine::Vector3 lampPos;
    engine::Vector3 MainPos;
    engine::Vector2 shiftV;
    ENGINE_FIELDS(camDist, maxDistance, maxSpeed)

    void awake() override;
    void start() override;
    // After PlayerCoords and the bone followers, so the head and lamp hold this frame's pose.
    void lateUpdate() override;

    void Slave(engine::Transform* targ);
    void Free();
    // Every camera on its target at once, zone and size as in the frame update, no speed limit, no shake.
    void Snap();
    // Orthographic size of the five level cameras and the output camera.
    void SetSize(float size);
    float GetWidth() const;
    engine::Vector3 ToCamSpace(engine::Vector3 vec) const { return {vec.x, vec.y, camDist}; }
    // A 2 s shake; a new one restarts it.
    void ShakeAShacker();
    // The door fade: `doorEnd` runs at full darkness, between two Snaps. A request while a fade is
    // still rising waits for it and is made once it is not.
    void MoveThrowDoor(std::function<void()> doorEnd);
    // The present/past blend toward the other layer; `afterAll` runs when it passes its midpoint.
    void Teleport(std::function<void()> afterAll);
    // The blend flipped at once; `afterAll` runs at the next composited frame.
    void SnapTeleport(std::function<void()> afterAll);
    // Cancels a blend and settles it on the present (true) or the past (false).
    void PlsDontTeleport(bool present);
    bool IsJumping() const;
    bool IsMovingThroughDoor() const;
    void Death();

private:
    // Zone choice, clamping, zoom and (unless snapping) shake for the boy's aim point; false when no
    // zone can be used.
    bool FollowBoy(bool snap);
    // The player and past cameras after the present one.
    void PlaceOtherCameras();
    void LampHandOver();
    void LookUp();
    void FindBounds();
    void StartDoor(std::function<void()> doorEnd);
    float ScreenAspect() const;

    // The last zone that held the boy himself.
    engine::Ref<CamBound> lastPlayerBound_;
    DoorQueue doors_;
    bool warnedNoZone_ = false;
    // A snap made before the boy's position was known is made again in late update.
    bool snapPending_ = false;
};

} // namespace Veskal
