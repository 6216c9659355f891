#pragma once
// Where the composed frame goes. A window shows every frame, so every frame needs pixels; offscreen
// nothing is shown and pixels are drawn only for a due screenshot. The render system picks one
// presenter when it starts and talks to this interface only. Screenshots work with either.

#include "engine/render/Display.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace engine::input {
class InputSystem;
}

namespace engine::render {

class Presenter {
public:
    virtual ~Presenter() = default;

    // Whether every frame is shown (and so drawn).
    virtual bool showsEveryFrame() const = 0;
    // Wires the presenter into input once the modules exist (a window feeds it its events).
    virtual void connect(input::InputSystem& input) = 0;
    // Follows a change of the screen size and mode.
    virtual void setMode(int width, int height, bool fullScreen) = 0;
    // The size frames are shown at when the presenter decides it (a resized window); false when the
    // screen size is the render system's to set.
    virtual bool shownSize(int& width, int& height) const = 0;
    // The display's modes, narrowest first; its native (largest) mode; its current mode.
    virtual std::vector<Resolution> modes() const = 0;
    virtual Resolution nativeResolution() const = 0;
    virtual Resolution currentResolution() const = 0;
    // Lets go of the platform (at engine shutdown); later frames show nothing.
    virtual void close() = 0;

    // Whether engine frame `frame` (Time::frameCount) needs pixels.
    bool wantsPixels(int frame) const { return showsEveryFrame() || screenshotDue(frame); }
    // Takes the composed frame of engine frame `frame`: writes a due screenshot, then shows the frame.
    void present(const Texture& composed, int frame);

    // Writes the composed frame of engine frame `frame` as a PNG to `path`.
    void requestScreenshot(std::string path, int frame);
    // Whether the requested screenshot was written (false while pending or after a failed write).
    bool screenshotWritten() const { return screenshotWritten_; }

protected:
    virtual void show(const Texture& composed) = 0;

private:
    bool screenshotDue(int frame) const { return !screenshotPath_.empty() && frame == screenshotFrame_; }

    std::string screenshotPath_;
    int screenshotFrame_ = -1;
    bool screenshotWritten_ = false;
};

} // namespace engine::render
