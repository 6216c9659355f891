#pragma once
// The screen compositor on the "Present Camera" object. The five cameras of the rig draw into its six
// screen-sized render textures; once a frame, when the output camera renders (cam_placeholder), it
// feeds its material the frame's values and draws the present image through it. It drives the
// present/past blend of a time jump, the door fade, the lamp mask, the death fade and the anomaly wave.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/Scripts/Animation/Direction.h"
#include "game/Scripts/Other/Lerper.h"

#include <functional>
#include <memory>
#include <string>

namespace Veskal {

class CameraShader : public engine::Component {
    ENGINE_COMPONENT(CameraShader, engine::Component)

    // The compositing shader by name; the material is made from it.
    std::string shader = "Timelamp/Composite";
    // The lamp's light mask (data/textures/<mask>.png), bound as "_MaskTex".
    std::string mask = "LampMask";
    float deathLenght = 1;
    float lampTurnOnTime = 0.07f;
    float softEdges = 0.05f;
    float teleportTime = 0.5f;
    // The blend value at which the pending jump action runs.
    float animValueWhenTeleport = 0.5f;
    // Seconds of each half of the door fade.
    float doorTime = 0.05f;
    ENGINE_FIELDS(shader, mask, deathLenght, lampTurnOnTime, softEdges, teleportTime, animValueWhenTeleport,
                  doorTime)

    // Lamp angle in degrees, written by the camera rig every frame.
    float Angle = 0;
    std::shared_ptr<engine::render::RenderTexture> playerRT, presentRT, presentFRT, pastRT, pastFRT, bufferRT;
    std::unique_ptr<engine::render::Material> material;
    // Lamp light, 0 off to 1 on.
    Lerper lampLerper{0, 0.07f};
    // The blend: 0 shows the present, 1 the past.
    Lerper teleportLerper{0, 0.5f};
    // Door darkness before its square root; a level opens dark and clears.
    Lerper doorLerper{1, 0.05f};
    std::function<void()> teleportEnd;
    std::function<void()> doorEnd;
    bool isDead = false;
    bool movingThrowDoor = false;
    float deathStartTime = 0;
    float blend = 0;
    bool isPaused = false;

    void awake() override;
    void start() override;
    // Follows a change of the screen size before the cameras draw.
    void lateUpdate() override;

    void IsLampOn(bool on);
    // "_Shift": the lamp's offset from the screen centre (camera minus lamp), in screen sizes.
    void MaskShift(engine::Vector2 shift);
    // "_AnomalyShift": the anomaly's source relative to the camera centre, in screen sizes.
    void AnomalyShift(engine::Vector2 shift);
    // "_Anomaly": the anomaly wave's radius in screen heights.
    void Anomaly(float radius);
    void Dir(Direction dir);
    // The first call starts the death fade; later calls do nothing.
    void Death();
    // The present/past blend toward the other layer; the action runs when it passes its midpoint. An
    // action still pending from the blend this call reverses runs first, so that every jump action
    // runs once and the layer it leaves the boy in matches where the blend settles.
    void Teleport(std::function<void()> teleportEnd);
    // As Teleport, with the blend at its new end at once; the action runs at the next composite.
    void TeleportSnap(std::function<void()> teleportEnd);
    // Drops the pending action and settles the blend at once on the present (true) or the past.
    void PlsDontTeleport(bool present);
    // The door fade; the action runs at full darkness. Ignored while the darkness is rising.
    void MoveThrowDoor(std::function<void()> doorEnd);
    bool IsMovingThroughDoor() const;
    bool IsJumping() const;
    void setPause(bool paused) { isPaused = paused; }

    // The frame's composite: advances the effects and draws presentRT through the material into
    // `destination` (the output camera's screen); `source` is not used.
    void OnRenderImage_My(engine::render::RenderTexture& source, engine::render::RenderTexture& destination);

private:
    engine::render::Material& Mat();
    // The six textures at the screen's size, given to the cameras and the material.
    void CreateTextures();
    void BindTextures();
    // Takes the pending action before running it, so that an action may leave a successor.
    static void RunOnce(std::function<void()>& action);
};

} // namespace Veskal
