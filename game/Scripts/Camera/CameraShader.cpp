/*
 * Several cameras draw into their own render textures, and one material combines these into the
 * final picture. Awake creates the textures and fades, start binds them, and lateUpdate rebuilds
 * them when the display size changes. The setters either write to the material at once or turn a
 * fade around; OnRenderImage_My advances the fades and draws. The teleport and door callbacks
 * normally run inside that render step, when their fade reaches its turning point.
 */
#include "game/Scripts/Camera/CameraShader.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Graphics.h"
#include "engine/render/Textures.h"
#include "game/Scripts/Camera/CompositeShader.h"

#include <algorithm>
#include <cmath>

namespace Veskal {

using namespace engine;
using namespace engine::render;

ENGINE_REGISTER(CameraShader)

namespace {
// The frame time the door fade takes at most, so that each half spans two frames even on a slow one.
constexpr float kDoorStepCap = 0.03f;
} // namespace

void CameraShader::awake() {
    Mat();
    lampLerper = Lerper(0, lampTurnOnTime);
    teleportLerper = Lerper(0, teleportTime);
    doorLerper = Lerper(1, doorTime);
    CreateTextures();
}

void CameraShader::start() {
    BindTextures();
    Material& m = Mat();
    m.setTexture("_MaskTex", Textures::get(mask));
    m.setFloat("_DeathValue", 0);
    m.setFloat("_SoftEdges", softEdges);
    m.setFloat("_Darkness", 1);
}

void CameraShader::lateUpdate() {
    // All six textures are created together at one size, so checking presentRT is enough.
    if (presentRT && presentRT->width() == Display::width() && presentRT->height() == Display::height())
        return;
    CreateTextures();
    // The material would go on sampling the replaced textures without this second step.
    BindTextures();
}

Material& CameraShader::Mat() {
    // Created on first use, so setters such as Dir work even before awake. The shader is
    // registered before the material that names it is built.
    if (!material) {
        CompositeShader::Register();
        material = std::make_unique<Material>(shader);
    }
    return *material;
}

void CameraShader::CreateTextures() {
    const int w = Display::width(), h = Display::height();
    // presentRT goes to this object's own camera below; bufferRT belongs to no camera and serves
    // the paused picture.
    for (auto* rt : {&playerRT, &presentRT, &presentFRT, &pastRT, &pastFRT, &bufferRT})
        *rt = RenderTexture::create(w, h, 24);
    const std::pair<const char*, std::shared_ptr<RenderTexture>*> targets[] = {
        {"Player Camera", &playerRT},
        {"Past Camera", &pastRT},
        {"Past Foreground Camera", &pastFRT},
        {"Present Foreground Camera", &presentFRT}};
    for (const auto& [objectName, rt] : targets) {
        GameObject* g = find(objectName, true);
        Camera* cam = g ? g->getComponent<Camera>() : nullptr;
        if (cam)
            cam->setTargetTexture(*rt);
        else
            Log::warning("[CameraShader] no camera '" + std::string(objectName) +
                         "'; its image stays empty.");
    }
    if (Camera* own = getComponent<Camera>())
        own->setTargetTexture(presentRT);
    else
        Log::warning("[CameraShader] '" + name() + "' has no camera; the present image stays empty.");
}

void CameraShader::BindTextures() {
    Material& m = Mat();
    m.setTexture("_PlayerTex", playerRT);
    m.setTexture("_PastTex", pastRT);
    m.setTexture("_PastFTex", pastFRT);
    m.setTexture("_PresentFTex", presentFRT);
}

void CameraShader::RunOnce(std::function<void()>& action) {
    // The stored action is emptied before it runs. An action that calls Teleport would otherwise
    // find itself still pending there and run again without end.
    std::function<void()> taken = std::move(action);
    action = nullptr;
    if (taken) taken();
}

void CameraShader::IsLampOn(bool on) { lampLerper.IsZero = !on; }

void CameraShader::MaskShift(Vector2 shift) { Mat().setVector("_Shift", {shift.x, shift.y, 0, 0}); }

void CameraShader::AnomalyShift(Vector2 shift) { Mat().setVector("_AnomalyShift", {shift.x, shift.y, 0, 0}); }

void CameraShader::Anomaly(float radius) { Mat().setFloat("_Anomaly", radius); }

void CameraShader::Dir(Direction dir) { Mat().setFloat("_Reversed", dir == Direction::Right ? 1.0f : 0.0f); }

void CameraShader::Death() {
    // A repeated call must not restart the running death effect.
    if (isDead) return;
    isDead = true;
    deathStartTime = Time::time();
}

void CameraShader::Teleport(std::function<void()> action) {
    // A teleport still waiting for its midpoint gets its action run now, so it is not lost when
    // the new one takes its place. The fade then turns to the opposite side.
    RunOnce(teleportEnd);
    teleportEnd = std::move(action);
    teleportLerper.IsZero = !teleportLerper.IsZero;
}

void CameraShader::TeleportSnap(std::function<void()> action) {
    Teleport(std::move(action));
    // Only the fade jumps; the new action still waits for the next render step to see the midpoint
    // passed.
    teleportLerper.Snap();
}

void CameraShader::PlsDontTeleport(bool present) {
    // Unlike in Teleport, a pending action is discarded without running.
    teleportEnd = nullptr;
    teleportLerper.IsZero = present;
    teleportLerper.Snap();
}

void CameraShader::MoveThrowDoor(std::function<void()> action) {
    // While the first half of a passage runs, another call is ignored together with its action.
    if (!doorLerper.IsZero) return;
    movingThrowDoor = true;
    doorLerper.IsZero = false;
    doorEnd = std::move(action);
}

// True only until the fade turns back; during the second half it is already false and a new
// passage may begin.
bool CameraShader::IsMovingThroughDoor() const { return !doorLerper.IsZero; }

bool CameraShader::IsJumping() const { return !teleportLerper.Ended(); }

void CameraShader::OnRenderImage_My(RenderTexture&, RenderTexture& destination) {
    Material& m = Mat();
    const float dt = Time::deltaTime();
    if (isDead) {
        const float elapsed = Time::time() - deathStartTime;
        if (elapsed < deathLenght) m.setFloat("_DeathValue", elapsed / deathLenght);
    }

    blend = teleportLerper.GetNext(dt);
    // The test depends on the direction: if the threshold were 0.5, a fade towards 1 would fire at
    // 0.5 or above, a fade towards 0 only below 0.5.
    const bool pastMidpoint =
        teleportLerper.IsZero ? blend < animValueWhenTeleport : blend >= animValueWhenTeleport;
    if (teleportEnd && pastMidpoint) RunOnce(teleportEnd);

    if (movingThrowDoor || doorLerper.value > 0.001f) {
        // A frame of 0.2 s advances the door fade by just 0.03 s. The square root raises the
        // middle values, so 0.25 is drawn as 0.5.
        m.setFloat("_Darkness", std::sqrt(doorLerper.GetNext(std::clamp(dt, 0.0f, kDoorStepCap))));
        if (doorLerper.Ended()) {
            if (doorLerper.IsZero) {
                movingThrowDoor = false;
            } else {
                // Turned around before the action runs, so an action that starts another door
                // passage is accepted.
                doorLerper.IsZero = true;
                RunOnce(doorEnd);
            }
        }
    }

    m.setFloat("_RotSin", std::sin(Angle * math::Deg2Rad));
    m.setFloat("_RotCos", std::cos(Angle * math::Deg2Rad));
    m.setFloat("_Blend", blend);
    m.setFloat("_IsLampOn", lampLerper.GetNext(dt));

    if (!isPaused) {
        Graphics::blit(presentRT.get(), &destination, &m, 0);
        return;
    }
    // The second pass works on the finished composite, so that has to be drawn into a separate
    // texture first.
    Graphics::blit(presentRT.get(), bufferRT.get(), &m, 0);
    Graphics::blit(bufferRT.get(), &destination, &m, 1);
}

} // namespace Veskal
