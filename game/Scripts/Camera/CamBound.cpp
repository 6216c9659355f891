/*
 * The zone is worked out in two steps: SetPlayerBounds builds the rectangle at start, and
 * SetCameraBounds shrinks it by half the view on each side to get the limits for the camera
 * centre. Clamp triggers the second step on first use and then keeps the result while boundSet is
 * true. After a change of the rectangle or the view size, SetCameraBounds has to be called again.
 */
#include "game/Scripts/Camera/CamBound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Player/PlayerCoords.h"
#include "game/Scripts/extension/ext_EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Veskal {

ENGINE_REGISTER(CamBound)

void CamBound::start() { SetPlayerBounds(); }

void CamBound::SetPlayerBounds() {
    const engine::Vector3 p = transform().position();
    if (inheritColliderBounds) {
        auto* box = getComponent<engine::physics::BoxCollider2D>();
        if (!box) return;
        // An object at x 10 with offset 1 and width 6 gives left 8 and right 14.
        left = p.x + box->offset.x - box->size.x / 2;
        right = p.x + box->offset.x + box->size.x / 2;
        bottom = p.y + box->offset.y - box->size.y / 2;
        top = p.y + box->offset.y + box->size.y / 2;
        // The zone only marks a place: a solid box would stop the boy.
        if (!box->isTrigger) box->setEnabled(false);
        return;
    }
    bool any = false;
    for (engine::render::SpriteRenderer* r : getComponentsInChildren<engine::render::SpriteRenderer>()) {
        const engine::render::Bounds b = r->bounds();
        if (!b.valid) continue;
        const engine::Vector3 c = r->transform().position();
        const float l = c.x - b.extents.x, rt = c.x + b.extents.x;
        const float bt = c.y - b.extents.y, tp = c.y + b.extents.y;
        // The first valid sprite sets the edges outright; combining it with the initial zeros
        // would stretch the rectangle to the world origin. Without a valid sprite the old edges
        // stay.
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, rt) : rt;
        bottom = any ? std::min(bottom, bt) : bt;
        top = any ? std::max(top, tp) : tp;
        any = true;
    }
}

float CamBound::getSize() const {
    if (!inheritSize) return size;
    // Half the height, so a zone 10 units high gives size 5. Without a collider the rectangle's
    // height is used.
    if (inheritColliderBounds)
        if (auto* box = getComponent<engine::physics::BoxCollider2D>()) return box->size.y / 2;
    return std::abs(top - bottom) / 2;
}

bool CamBound::HasInside(engine::Vector3 vec) const {
    return left <= vec.x && vec.x <= right && bottom <= vec.y && vec.y <= top;
}

engine::Vector3 CamBound::Clamp(engine::Vector3 vec) {
    if (auto* edge = getComponent<engine::physics::EdgeCollider2D>()) {
        // The line comes first and the limits second, so the limits win where the line runs
        // outside them.
        vec = ext_EdgeCollider2D::GetClosestPointTo(*edge, vec);
        edge->isTrigger = true;
    }
    if (!boundSet) SetCameraBounds();
    vec.x = std::min(std::max(vec.x, leftCam), rightCam);
    vec.y = std::min(std::max(vec.y, bottomCam), topCam);
    return vec;
}

void CamBound::SetCameraBounds() {
    if (!camManager)
        if (engine::GameObject* gc = engine::findWithTag("GlobalController"))
            camManager = gc->getComponentInChildren<CamManager>();
    const CamManager* cm = camManager.get();
    if (!cm) return;
    leftCam = left + cm->CamWidth / 2;
    rightCam = right - cm->CamWidth / 2;
    topCam = top - cm->CamHeight / 2;
    bottomCam = bottom + cm->CamHeight / 2;
    // A zone from 0 to 20 with a view 8 wide gives limits 4 and 16. A zone from 0 to 6 gives 4 and
    // 2, which have crossed, so both become the middle, 3.
    if (leftCam > rightCam || freezeX) leftCam = rightCam = (leftCam + rightCam) / 2;
    if (bottomCam > topCam || freezeY) bottomCam = topCam = (bottomCam + topCam) / 2;
    boundSet = true;
}

} // namespace Veskal
