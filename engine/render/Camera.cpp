/*
 * Converts between pixels, viewport and world, and keeps the camera's post-render hooks. The
 * conversions all rest on view(), which combines the object's position, orthographicSize and
 * aspect(). Enabling and disabling add the camera to and remove it from the current render system,
 * whose list main and allCameras read.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine::render {

ENGINE_REGISTER(Camera)

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::current();
    return rs ? rs->cameras() : std::vector<Camera*>{};
}

int Camera::pixelWidth() const { return target_ ? target_->width() : Display::width(); }
int Camera::pixelHeight() const { return target_ ? target_->height() : Display::height(); }

float Camera::aspect() const {
    // Zero or less means not set. A target without height falls back to 1 instead of dividing by
    // zero.
    if (aspect_ > 0) return aspect_;
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

View Camera::view() const {
    const Vector3 p = transform().position();
    // A size of 5 on a 1920 by 1080 target gives a half width of about 8.89.
    return View{{p.x, p.y}, orthographicSize * aspect(), orthographicSize};
}

Vector3 Camera::viewportToWorldPoint(Vector3 v) const {
    const View w = view();
    const float z = transform().position().z;
    // Maps 0..1 to -1..1 around the centre: x = 0.75 with centre 0 and half width 8 gives 4.
    return {w.center.x + (v.x * 2 - 1) * w.halfWidth, w.center.y + (v.y * 2 - 1) * w.halfHeight, z + v.z};
}

Vector3 Camera::worldToViewportPoint(Vector3 p) const {
    const View w = view();
    const float z = transform().position().z;
    // The inverse mapping: 4 / 16 + 0.5 = 0.75. orthographicSize must not be zero, as the view's
    // size is the divisor.
    return {(p.x - w.center.x) / (2 * w.halfWidth) + 0.5f, (p.y - w.center.y) / (2 * w.halfHeight) + 0.5f,
            p.z - z};
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    // At least one pixel, so an empty target does not divide by zero.
    const float w = static_cast<float>(std::max(1, pixelWidth())),
                h = static_cast<float>(std::max(1, pixelHeight()));
    return viewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Vector3 Camera::worldToScreenPoint(Vector3 p) const {
    const Vector3 v = worldToViewportPoint(p);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

int Camera::addPostRender(PostRender hook, const Component* owner) {
    // hasOwner is kept apart because a null reference alone could not tell a destroyed owner from
    // a hook that never had one. Tokens start at 1.
    hooks_.push_back(
        {++lastToken_, std::move(hook), Ref<Component>(const_cast<Component*>(owner)), owner != nullptr});
    return lastToken_;
}

void Camera::removePostRender(int token) {
    std::erase_if(hooks_, [&](const Hook& h) { return h.token == token; });
}

bool Camera::hasPostRender() const {
    return std::any_of(hooks_.begin(), hooks_.end(), [](const Hook& h) {
        // The same condition as in runPostRender; the two must agree, or this would promise a hook
        // that does not run.
        return !h.hasOwner || (h.owner && h.owner->isActiveAndEnabled());
    });
}

void Camera::runPostRender(RenderTexture& source, RenderTexture& destination) {
    // A snapshot, so that a hook may add or remove hooks.
    const std::vector<Hook> hooks = hooks_;
    // A hook removed by an earlier one still runs in this pass, but owners are checked just before
    // each call, so disabling an owner takes effect at once.
    for (const Hook& h : hooks) {
        if (h.hasOwner && !(h.owner && h.owner->isActiveAndEnabled())) continue;
        h.fn(source, destination);
    }
}

void Camera::onEnable() {
    if (RenderSystem* rs = RenderSystem::current()) {
        const std::uint64_t s = rs->addCamera(*this);
        // Only the first number is kept, so disabling and enabling again does not change
        // sequence().
        if (sequence_ == 0) sequence_ = s;
    }
}

void Camera::onDisable() {
    if (RenderSystem* rs = RenderSystem::current()) rs->removeCamera(*this);
}

} // namespace engine::render
