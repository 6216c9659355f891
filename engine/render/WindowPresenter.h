#pragma once
// The presenter of windowed runs: an SDL2 window (resizable) that shows every frame, paced to the
// target frame rate with a steady clock the game never sees. It owns SDL's video subsystem, so it is
// also where platform events come from: it hands them to the input module, and shows and locks the
// system cursor for it.

#include "engine/input/InputSystem.h"
#include "engine/render/Presenter.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::render {

class WindowPresenter : public Presenter, public input::PlatformInput {
public:
    // `resized` runs when the window's size changes, during the input step's event poll.
    explicit WindowPresenter(std::function<void()> resized);
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Opens the window; false (with `error`) when there is no display or SDL refuses.
    bool open(const std::string& title, int width, int height, bool fullScreen, std::string& error);

    bool showsEveryFrame() const override { return true; }
    void connect(input::InputSystem& input) override;
    // Resizes the window (or switches to a full-screen mode of that size).
    void setMode(int width, int height, bool fullScreen) override;
    // The drawable size of the window in pixels.
    bool shownSize(int& width, int& height) const override;
    std::vector<Resolution> modes() const override;
    Resolution nativeResolution() const override;
    // The desktop's mode.
    Resolution currentResolution() const override;
    void close() override;

    void pollEvents(input::InputSystem& input) override;
    void showCursor(bool visible) override;
    void lockCursor(bool locked) override;

protected:
    // Shows the frame scaled to the window, then waits for the frame's turn.
    void show(const Texture& composed) override;

private:
    void pace();

    std::function<void()> resized_;
    void* window_ = nullptr;   // SDL_Window*
    void* renderer_ = nullptr; // SDL_Renderer*
    void* texture_ = nullptr;  // SDL_Texture*
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    double nextFrameAt_ = 0; // steady-clock seconds
};

// Whether a display is there to open a window on (an X11 or Wayland session).
bool displayAvailable();

} // namespace engine::render
