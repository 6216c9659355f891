#pragma once
// The SDL2 window that shows the composed frame (resizable), and what the display reports.
// Creating one initialises SDL's video subsystem; the input module then polls its events.

#include "engine/render/Display.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace engine::render {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window; false (with `error`) when there is no display or SDL refuses.
    bool open(const std::string& title, int width, int height, bool fullScreen, std::string& error);
    bool isOpen() const { return window_ != nullptr; }
    // Shows the frame, scaled to the window.
    void present(const Texture& frame);
    // Resizes the window (or switches to a full-screen mode of that size).
    void setMode(int width, int height, bool fullScreen);
    // The drawable size of the window in pixels.
    void size(int& width, int& height) const;
    // The display's modes, its current mode and its largest (native) mode.
    std::vector<Resolution> modes() const;
    Resolution desktopMode() const;
    void close();

private:
    void* window_ = nullptr;   // SDL_Window*
    void* renderer_ = nullptr; // SDL_Renderer*
    void* texture_ = nullptr;  // SDL_Texture*
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

// Whether a display is there to open a window on (an X11 or Wayland session).
bool displayAvailable();

} // namespace engine::render
