/*
 * Forwards each call to the RenderSystem or InputSystem that is current at that moment, looked up
 * again every time, so no state is kept here. With no such system the getters answer fixed
 * defaults and the setters do nothing, which lets callers use them at any time without checking.
 */
#include "engine/render/Display.h"

#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine::render {

int Display::width() {
    const RenderSystem* rs = RenderSystem::current();
    return rs ? rs->screenWidth() : 1280;
}

int Display::height() {
    const RenderSystem* rs = RenderSystem::current();
    return rs ? rs->screenHeight() : 720;
}

std::vector<Resolution> Display::resolutions() {
    const RenderSystem* rs = RenderSystem::current();
    return rs ? rs->resolutions() : std::vector<Resolution>{{1280, 720, 60}};
}

Resolution Display::nativeResolution() {
    const RenderSystem* rs = RenderSystem::current();
    return rs ? rs->nativeResolution() : Resolution{1920, 1080, 60};
}

Resolution Display::currentResolution() {
    const RenderSystem* rs = RenderSystem::current();
    return rs ? rs->currentResolution() : Resolution{1920, 1080, 60};
}

void Display::setResolution(int width, int height, bool fullScreen) {
    if (RenderSystem* rs = RenderSystem::current()) rs->setResolution(width, height, fullScreen);
}

bool Display::fullScreen() {
    const RenderSystem* rs = RenderSystem::current();
    return rs && rs->fullScreen();
}

// Passes the present screen size back through the same setResolution call, so only the mode is
// asked to change.
void Display::setFullScreen(bool fullScreen) {
    if (RenderSystem* rs = RenderSystem::current())
        rs->setResolution(rs->screenWidth(), rs->screenHeight(), fullScreen);
}

// With no input system the cursor counts as visible and, below, as unlocked.
bool Display::cursorVisible() {
    const auto* in = input::InputSystem::current();
    return !in || in->state().cursorVisible;
}

void Display::setCursorVisible(bool visible) {
    if (auto* in = input::InputSystem::current()) in->setCursorVisible(visible);
}

CursorLockMode Display::cursorLock() {
    const auto* in = input::InputSystem::current();
    // The cast goes by number, here and in setCursorLock, so CursorLockMode and input::CursorLock
    // must give each mode the same value; reordering one enum alone would silently swap modes.
    return in ? static_cast<CursorLockMode>(in->state().cursorLock) : CursorLockMode::None;
}

void Display::setCursorLock(CursorLockMode mode) {
    if (auto* in = input::InputSystem::current()) in->setCursorLock(static_cast<input::CursorLock>(mode));
}

} // namespace engine::render
