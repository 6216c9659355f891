#pragma once
// The display: screen size, the resolutions it offers, its native size, full screen, and the cursor.
// In a window the window follows a resolution change; headless, the numbers change and the frame
// buffer with them.

#include <vector>

namespace engine::render {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;

    bool operator==(const Resolution&) const = default;
};

enum class CursorLockMode { None, Locked, Confined };

class Display {
public:
    // Screen width and height in pixels (1280 x 720 when no render system runs).
    static int width();
    static int height();
    // The resolutions the display supports, narrowest first (headless: a fixed list).
    static std::vector<Resolution> resolutions();
    // The display's native size (headless: 1920 x 1080).
    static Resolution nativeResolution();
    // The current mode of the display (the desktop's in a window; headless: the native size).
    static Resolution currentResolution();
    // Sets the screen size and full-screen mode; sizes below 1 are ignored.
    static void setResolution(int width, int height, bool fullScreen);
    static bool fullScreen();
    static void setFullScreen(bool fullScreen);

    // The cursor, kept by the input module (it shows and locks the system cursor in a window).
    static bool cursorVisible();
    static void setCursorVisible(bool visible);
    static CursorLockMode cursorLock();
    static void setCursorLock(CursorLockMode mode);
};

} // namespace engine::render
