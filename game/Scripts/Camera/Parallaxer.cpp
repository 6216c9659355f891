#include "game/Scripts/Camera/Parallaxer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Managers/CamManager.h"

namespace Veskal {

// After the camera rig (10002), so the plane matches the cameras of the frame it is drawn in.
ENGINE_REGISTER(Parallaxer, 10003)

void Parallaxer::lateUpdate() {
    if (!cam) {
        StartPos = transform().position();
        const engine::Transform* base = Base.get();
        BasePos = base ? base->position() : StartPos;
        camManager = engine::findObjectOfType<CamManager>();
        const CamManager* cm = camManager.get();
        engine::GameObject* followed = cm ? (Past ? cm->PastCam.get() : cm->PresentCam.get()) : nullptr;
        if (!followed) return;
        cam = &followed->transform();
    }
    // A plane at depth 0 would move without bound: it is taken to stay put.
    const float k = Depth == 0 ? 0 : 1 - 10 / Depth;
    const engine::Vector3 c = cam->position();
    const float dx = FreezeX ? 0 : c.x - BasePos.x;
    const float dy = FreezeY ? 0 : c.y - BasePos.y;
    transform().setPosition({StartPos.x + dx * k, StartPos.y + dy * k, StartPos.z});
}

} // namespace Veskal
