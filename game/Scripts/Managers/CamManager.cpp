/*
 * Steers the level cameras from one aim point per frame. lateUpdate first gives a waiting door
 * request its chance, then takes the aim from the scripted target or from FollowBoy, moves the
 * present camera toward it, derives the player and past cameras from where that camera ended up,
 * and last reports the lamp's offset to CameraShader. Snap takes the same route without the speed
 * limit. Collaborators that are missing are looked up again by LookUp, and without a CameraShader
 * the door and teleport calls run their callbacks at once.
 */
#include "game/Scripts/Managers/CamManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Scripts/Camera/CamBound.h"
#include "game/Scripts/Camera/CameraShader.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/Player/PlayerCoords.h"

#include <cmath>

namespace Veskal {

// After BoneFollower (10000) and PlayerCoords (10001): the head and lamp points are this frame's.
ENGINE_REGISTER(CamManager, 10002)

using engine::Vector3;

namespace {
constexpr float ShakeFrequency = 35.2f;
// 35.2 × 1.5 in single precision.
constexpr float ShakeFrequencyY = ShakeFrequency * 1.5f;
} // namespace

void CamManager::awake() {
    PresentCam = engine::find("Present Camera");
    PastCam = engine::find("Past Camera", true);
    PastFCam = engine::find("Past Foreground Camera", true);
    PlayerCam = engine::find("Player Camera");
    PresentFCam = engine::find("Present Foreground Camera");
    DerpCam = engine::find("Output Camera");
    playerCoords = engine::findObjectOfType<PlayerCoords>();
    LookUp();
    FindBounds();
    // Twice the size 5 that start() sets, so the extent is already right before the first SetSize.
    CamHeight = 10;
    CamWidth = 10 * ScreenAspect();
}

void CamManager::start() {
    SetSize(5);
    if (engine::GameObject* past = PastCam.get()) past->setActive(true);
    for (const engine::Ref<CamBound>& b : bounds)
        if (const CamBound* zone = b.get())
            engine::Log::info("[CamManager] zone " + zone->gameObject().name());
}

void CamManager::LookUp() {
    if (!gameManager) gameManager = engine::findObjectOfType<GameManager>();
    if (!camShader) camShader = engine::findObjectOfType<CameraShader>();
}

void CamManager::FindBounds() {
    bounds.clear();
    for (CamBound* b : engine::findObjectsOfType<CamBound>()) bounds.emplace_back(b);
}

// A screen height of 0 counts as square, which avoids a division by zero.
float CamManager::ScreenAspect() const {
    const engine::Vector2 screen = engine::input::Input::screenSize();
    return screen.y > 0 ? screen.x / screen.y : 1.0f;
}

void CamManager::lateUpdate() {
    LookUp();
    // Comes before the early return below, so a missing player does not hold up a waiting door
    // request.
    doors_.Pump([this] { return IsMovingThroughDoor(); },
                [this](DoorQueue::Action a) { StartDoor(std::move(a)); });
    // The frame ends here even if the lookup succeeds; following begins with the next one.
    if (!playerCoords) {
        playerCoords = engine::findObjectOfType<PlayerCoords>();
        FindBounds();
        return;
    }
    if (snapPending_) {
        // Cleared before the call, because Snap sets it again while the boy's position is still
        // unknown; clearing it afterwards would lose that retry.
        snapPending_ = false;
        Snap();
    }
    engine::GameObject* present = PresentCam.get();
    // With a target set FollowBoy does not run, so the zones and zoom keep their last values and a
    // running shake stands still until Free().
    const bool placed = target ? true : FollowBoy(false);
    if (present && placed) {
        if (const engine::Transform* t = target.get()) {
            aim = t->position();
            // A target with negative y is swapped for its counterpart in the other layer;
            // PlaceOtherCameras then maps back from there for the past camera.
            if (aim.y < 0)
                if (const GameManager* gm = gameManager.get()) aim = gm->GetOtherWorldPosition(aim);
        }
        Vector3 c = present->transform().position();
        dist = Vector3::distance(c, aim);
        const float step = maxSpeed * engine::Time::deltaTime();
        // With the default speed and 60 frames a second, step is 5 / 60, about 0.083: a dist of
        // 0.05 lands exactly on the aim instead of overshooting, 3 moves by 0.083, and 15 or more
        // jumps.
        if (dist >= maxDistance || dist <= step) {
            c = aim;
        } else {
            const Vector3 d = aim - c;
            c += (d.magnitude() < 0.00001f ? Vector3{} : d.normalized()) * step;
        }
        present->transform().setPosition(ToCamSpace(c));
        PlaceOtherCameras();
    }
    LampHandOver();
}

// The caller must have checked playerCoords, which is dereferenced here untested. playerPos
// changes meaning on the way: first the head's raw position, at the end the clamped and shaken
// point that becomes aim.
bool CamManager::FollowBoy(bool snap) {
    PlayerCoords& pc = *playerCoords.get();
    const GameManager* gm = gameManager.get();
    const Vector3 offset = gm ? gm->PresentOffset : Vector3{};
    // Built from local positions plus PresentOffset, while boy below is his global position, so
    // the two can lie in different zones.
    playerPos = pc.LocalToPlayerHeadPosition() + pc.LocalPlayerPosition() + offset;
    currentBound = {};
    realPlayerBound = {};
    if (bounds.empty()) FindBounds();

    const Vector3 boy = pc.GlobalPlayerPosition();
    CamBound* aimZone = nullptr;
    CamBound* boyZone = nullptr;
    std::vector<CamBound*> live;
    for (const engine::Ref<CamBound>& ref : bounds) {
        CamBound* b = ref.get();
        if (!b) continue;
        live.push_back(b);
        // Until both zones are known, a later match replaces an earlier one. If the aim lies in A
        // and B and the boy only in B, B wins for both; if the boy is in A, the search settles on
        // A.
        if (aimZone && boyZone) continue;
        if (b->HasInside(playerPos)) aimZone = b;
        if (b->HasInside(boy)) boyZone = b;
    }
    // Stored before the fallbacks below, so a zone that was merely assumed is not remembered as
    // one he was seen in.
    if (boyZone) lastPlayerBound_ = boyZone;
    if (!aimZone) {
        // Outside every zone the camera goes to the second zone, or the only one there is.
        if (live.empty()) {
            if (!warnedNoZone_)
                engine::Log::warning("[CamManager] the scene has no camera zone; the cameras stay");
            warnedNoZone_ = true;
            return false;
        }
        aimZone = boyZone = live[live.size() > 1 ? 1 : 0];
    }
    // A boy outside every zone is taken to be where he was last seen, or where the camera looks.
    if (!boyZone) boyZone = lastPlayerBound_ ? lastPlayerBound_.get() : aimZone;
    currentBound = aimZone;
    realPlayerBound = boyZone;

    // A snap has no frame to catch up the zoom in, so the limits are those of the new size.
    if (snap) SetSize(aimZone->getSize());
    aimZone->SetCameraBounds();
    boyZone->SetCameraBounds();
    pc.Location(boyZone->location);

    float size = aimZone->getSize();
    shakepos = aimZone->Clamp(playerPos);
    if (!snap && !shakeLrp.IsZero && !shakeLrp.Ended()) {
        shakeArg = shakeLrp.GetNext(engine::Time::deltaTime());
        // A tent over the shake's progress: 0 at the start, 0.5 halfway, 0 again at the end, so
        // the shake begins and ends without a jump. At shakeArg 0.25, a is 0.25 and a size of 5
        // becomes 4.75.
        const float a = 0.5f - std::abs(0.5f - shakeArg);
        size -= a;
        // The offset is at most a on each axis and the half height shrinks by the same a, so a
        // view centred on the shaken point shows nothing above or below the unshaken one, although
        // the point is no longer clamped.
        shakeOffset =
            Vector3{std::sin(ShakeFrequency * shakeArg), std::cos(ShakeFrequencyY * shakeArg), 0} * a;
        shakepos += shakeOffset;
    }
    shakesize = size;
    playerPos = shakepos;
    SetSize(size);
    aim = playerPos;
    return true;
}

// Reads where the present camera stands now, so it has to follow every move of that camera.
void CamManager::PlaceOtherCameras() {
    const engine::GameObject* present = PresentCam.get();
    const PlayerCoords* pc = playerCoords.get();
    const GameManager* gm = gameManager.get();
    if (!present || !pc) return;
    const Vector3 c = present->transform().position();
    if (engine::GameObject* player = PlayerCam.get()) {
        const Vector3 local = gm ? gm->GetLocalPosition(c) : c;
        // The player camera works relative to the boy: with the present camera at local (12, 3)
        // and the boy at (10, 2) it goes to (2, 1).
        player->transform().setPosition(ToCamSpace(local - pc->LocalPlayerPosition()));
    }
    if (engine::GameObject* past = PastCam.get())
        past->transform().setPosition(ToCamSpace(gm ? gm->GetOtherWorldPosition(c) : c));
}

// Called last in the frame, because it needs the present camera's final place and the width and
// height from SetSize. It runs even when no zone could be used.
void CamManager::LampHandOver() {
    const PlayerCoords* pc = playerCoords.get();
    const engine::GameObject* present = PresentCam.get();
    if (!pc || !present) return;
    const GameManager* gm = gameManager.get();
    lampPos =
        pc->LocalToPlayerLampPosition() + pc->LocalPlayerPosition() + (gm ? gm->PresentOffset : Vector3{});
    MainPos = present->transform().position();
    // The camera's offset from the lamp as a fraction of the view: with CamHeight 10, a camera 2
    // units above the lamp gives y = 0.2.
    shiftV = {(MainPos.x - lampPos.x) / CamWidth, (MainPos.y - lampPos.y) / CamHeight};
    if (CameraShader* cs = camShader.get()) {
        cs->MaskShift(shiftV);
        cs->Dir(Direction::Left);
        cs->IsLampOn(isLampOn);
        cs->Angle = pc->LampAngle();
    }
}

void CamManager::Slave(engine::Transform* targ) { target = targ; }

void CamManager::Free() { target = {}; }

// Moves nothing while the player or the present camera is missing, or when FollowBoy finds no
// zone.
void CamManager::Snap() {
    LookUp();
    if (!playerCoords) playerCoords = engine::findObjectOfType<PlayerCoords>();
    engine::GameObject* present = PresentCam.get();
    if (!playerCoords || !present) return;
    // The boy starts before his PlayerCoords, which know where he is only once they have started.
    if (!playerCoords->playerController) snapPending_ = true;
    if (const engine::Transform* t = target.get()) {
        aim = t->position();
        if (aim.y < 0)
            if (const GameManager* gm = gameManager.get()) aim = gm->GetOtherWorldPosition(aim);
    } else if (!FollowBoy(true)) {
        return;
    }
    present->transform().setPosition(ToCamSpace(aim));
    PlaceOtherCameras();
}

void CamManager::SetSize(float size) {
    for (const engine::Ref<engine::GameObject>* cam :
         {&PresentCam, &PastCam, &PastFCam, &PlayerCam, &PresentFCam, &DerpCam})
        if (const engine::GameObject* g = cam->get())
            if (auto* c = g->getComponent<engine::render::Camera>()) c->orthographicSize = size;
    // An orthographic size is half the visible height: size 5 on a 16:9 screen shows about 17.8 by
    // 10 units.
    CamHeight = 2 * size;
    CamWidth = CamHeight * ScreenAspect();
}

// Asks the present camera itself rather than CamWidth, and gives 0 when there is none.
float CamManager::GetWidth() const {
    const engine::GameObject* g = PresentCam.get();
    const auto* c = g ? g->getComponent<engine::render::Camera>() : nullptr;
    return 2 * (c ? c->orthographicSize : 0) * ScreenAspect();
}

void CamManager::ShakeAShacker() {
    shakeLrp.Reset();
    // FollowBoy skips the shake while IsZero is set, so it is cleared after the reset.
    shakeLrp.IsZero = false;
}

void CamManager::MoveThrowDoor(std::function<void()> doorEnd) {
    LookUp();
    doors_.Request(std::move(doorEnd), IsMovingThroughDoor(),
                   [this](DoorQueue::Action a) { StartDoor(std::move(a)); });
}

void CamManager::StartDoor(std::function<void()> doorEnd) {
    // Pauses the forced return only in the past and only if nobody else has; stoppedfallback
    // records that the pause is this rig's own, so the callback does not lift another's.
    if (GameManager* gm = gameManager.get(); gm && !gm->FallbackPaused() && !gm->InPresent()) {
        gm->PauseFallback();
        stoppedfallback = true;
    }
    // The callback may run many frames later, so it holds a reference that can turn empty instead
    // of a bare this.
    engine::Ref<CamManager> self(this);
    auto atDarkness = [self, doorEnd = std::move(doorEnd)] {
        CamManager* cm = self.get();
        if (!cm) return;
        cm->Snap();
        if (cm->stoppedfallback) {
            if (GameManager* gm = cm->gameManager.get()) gm->ResumeFallback();
            cm->stoppedfallback = false;
        }
        if (doorEnd) doorEnd();
        // doorEnd may have moved the boy, so the cameras are placed again; it may also have
        // destroyed this rig, so self is resolved anew.
        if (CamManager* again = self.get()) again->Snap();
    };
    // Without a compositor there is no fade to wait for.
    if (CameraShader* cs = camShader.get())
        cs->MoveThrowDoor(std::move(atDarkness));
    else
        atDarkness();
}

// Without a compositor the callback still runs, at once, so a caller waiting for it is not left
// hanging.
void CamManager::Teleport(std::function<void()> afterAll) {
    LookUp();
    if (CameraShader* cs = camShader.get())
        cs->Teleport(std::move(afterAll));
    else if (afterAll)
        afterAll();
}

void CamManager::SnapTeleport(std::function<void()> afterAll) {
    LookUp();
    if (CameraShader* cs = camShader.get())
        cs->TeleportSnap(std::move(afterAll));
    else if (afterAll)
        afterAll();
}

void CamManager::PlsDontTeleport(bool present) {
    LookUp();
    if (CameraShader* cs = camShader.get()) cs->PlsDontTeleport(present);
}

// Without a compositor no blend can be running, so the answer is false; the door query below
// follows the same rule.
bool CamManager::IsJumping() const {
    const CameraShader* cs = camShader.get();
    return cs && cs->IsJumping();
}

bool CamManager::IsMovingThroughDoor() const {
    const CameraShader* cs = camShader.get();
    return cs && cs->IsMovingThroughDoor();
}

void CamManager::Death() {
    LookUp();
    if (CameraShader* cs = camShader.get()) cs->Death();
}

} // namespace Veskal
