/*
 * Opens an SDL window with a renderer, uploads each frame to a streaming texture stretched over
 * the window, and lists the display's modes. open() has to succeed before present() and setMode()
 * do anything, since both return early without their handle. The texture is made on the first
 * present() and reused while the frame size stays the same.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace engine::render {

namespace {
// The header holds the handles as void* and so needs no SDL include; these casts give the types
// back.
SDL_Window* win(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* ren(void* p) { return static_cast<SDL_Renderer*>(p); }
SDL_Texture* tex(void* p) { return static_cast<SDL_Texture*>(p); }
} // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

Window::~Window() { close(); }

bool Window::open(const std::string& title, int width, int height, bool fullScreen, std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = SDL_GetError();
        // close() quits the subsystem only when there is a window, so this path quits it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(win(window_), -1, 0);
    // The first try lets SDL pick a driver; software rendering is asked for by name only when that
    // fails.
    if (!renderer_) renderer_ = SDL_CreateRenderer(win(window_), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        close();
        return false;
    }
    return true;
}

void Window::present(const Texture& frame) {
    if (!renderer_ || frame.width() == 0 || frame.height() == 0) return;
    // Only a new frame size needs a new texture; a resized window does not, as the copy scales.
    if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
        if (texture_) SDL_DestroyTexture(tex(texture_));
        texture_ = SDL_CreateTexture(ren(renderer_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width(), frame.height());
        textureWidth_ = frame.width();
        textureHeight_ = frame.height();
        if (!texture_) return;
    }
    // The last argument is the length of a row in bytes, four per pixel: a frame 640 wide gives
    // 2560.
    SDL_UpdateTexture(tex(texture_), nullptr, frame.pixels().data(), frame.width() * 4);
    SDL_SetRenderDrawColor(ren(renderer_), 0, 0, 0, 255);
    SDL_RenderClear(ren(renderer_));
    // Frame rows run bottom to top; the window's run top to bottom.
    SDL_RenderCopyEx(ren(renderer_), tex(texture_), nullptr, nullptr, 0, nullptr, SDL_FLIP_VERTICAL);
    SDL_RenderPresent(ren(renderer_));
}

void Window::setMode(int width, int height, bool fullScreen) {
    if (!window_) return;
    SDL_SetWindowFullscreen(win(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Desktop full screen keeps the desktop's resolution, so the size is used only for a windowed
    // mode, after full screen has been left.
    if (!fullScreen) SDL_SetWindowSize(win(window_), width, height);
}

void Window::size(int& width, int& height) const {
    width = height = 0;
    if (renderer_) SDL_GetRendererOutputSize(ren(renderer_), &width, &height);
}

std::vector<Resolution> Window::modes() const {
    std::vector<Resolution> out;
    const int n = SDL_GetNumDisplayModes(0);
    // On failure SDL returns a negative count, the loop does not run and the list stays empty.
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) out.push_back({m.w, m.h, m.refresh_rate});
    }
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        // Narrowest first, then lowest: 1280 x 720 comes before 1280 x 1024. Refresh rates are not
        // compared.
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    return out;
}

Resolution Window::desktopMode() const {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) return {m.w, m.h, m.refresh_rate};
    return {1920, 1080, 60};
}

void Window::close() {
    // Texture, renderer, window: each is destroyed before the one it was made from. Clearing the
    // pointers afterwards lets the destructor call this again after an explicit close().
    if (texture_) SDL_DestroyTexture(tex(texture_));
    if (renderer_) SDL_DestroyRenderer(ren(renderer_));
    if (window_) {
        SDL_DestroyWindow(win(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    texture_ = renderer_ = window_ = nullptr;
}

} // namespace engine::render
