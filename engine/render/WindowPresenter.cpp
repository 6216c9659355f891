/*
 * Shows each composed frame in an SDL window and sleeps to hold the target frame rate. show()
 * writes the frame into a locked streaming texture, presents it and ends in pace(). connect()
 * registers this object as the input system's platform; pollEvents() then drains SDL's queue,
 * keeping size changes for the resized_ callback and passing the other events on. open() comes
 * first: without a window the drawing, mode and cursor calls have no effect.
 */
#include "engine/render/WindowPresenter.h"

#include "engine/core/Time.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine::render {

namespace {
SDL_Window* win(void* p) { return static_cast<SDL_Window*>(p); }
SDL_Renderer* ren(void* p) { return static_cast<SDL_Renderer*>(p); }
SDL_Texture* tex(void* p) { return static_cast<SDL_Texture*>(p); }

// A steady clock does not jump when the system time is set, so a wait cannot suddenly grow. Only
// differences between its values mean anything.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

WindowPresenter::WindowPresenter(std::function<void()> resized) : resized_(std::move(resized)) {}

WindowPresenter::~WindowPresenter() { close(); }

bool WindowPresenter::open(const std::string& title, int width, int height, bool fullScreen,
                           std::string& error) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = SDL_GetError();
        // With no window yet, close() would not quit the subsystem, so it is done here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SDL_CreateRenderer(win(window_), -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(win(window_), -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        // Here the window exists, so close() both destroys it and quits the subsystem.
        close();
        return false;
    }
    return true;
}

void WindowPresenter::connect(input::InputSystem& input) { input.setPlatform(this); }

void WindowPresenter::show(const Texture& frame) {
    if (renderer_ && frame.width() > 0 && frame.height() > 0) {
        // The texture follows the frame's size, not the window's; SDL_RenderCopy stretches it to
        // fit.
        if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
            if (texture_) SDL_DestroyTexture(tex(texture_));
            texture_ = SDL_CreateTexture(ren(renderer_), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                         frame.width(), frame.height());
            textureWidth_ = frame.width();
            textureHeight_ = frame.height();
        }
        void* out = nullptr;
        int pitch = 0;
        // A locked texture is write-only and need not hold its old pixels, so the loop fills every
        // row. When the lock fails the frame is skipped, but still paced.
        if (texture_ && SDL_LockTexture(tex(texture_), nullptr, &out, &pitch) == 0) {
            // Frame rows run bottom to top, the window's top to bottom: flipped here, row by row, as
            // they are copied anyway, rather than by the renderer, which is slow at it.
            const auto w = static_cast<std::size_t>(frame.width()),
                       h = static_cast<std::size_t>(frame.height());
            const Rgba8* rows = frame.pixels().data();
            // The target advances by pitch, which may be more than w * 4 bytes, while the frame's
            // rows are packed. With h = 3, window row 0 takes frame row 2.
            for (std::size_t y = 0; y < h; ++y)
                std::memcpy(static_cast<unsigned char*>(out) + y * static_cast<std::size_t>(pitch),
                            rows + (h - 1 - y) * w, w * sizeof(Rgba8));
            SDL_UnlockTexture(tex(texture_));
            SDL_SetRenderDrawColor(ren(renderer_), 0, 0, 0, 255);
            SDL_RenderClear(ren(renderer_));
            SDL_RenderCopy(ren(renderer_), tex(texture_), nullptr, nullptr);
            SDL_RenderPresent(ren(renderer_));
        }
    }
    // Also reached when nothing was drawn, so a caller's loop keeps its pace without a visible
    // frame.
    pace();
}

void WindowPresenter::pace() {
    // A target of zero or less means 60 frames per second.
    const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    const double step = 1.0 / fps;
    const double now = steadySeconds();
    // The first call, or one more than a step late, restarts the schedule instead of rushing
    // through the missed frames. At 50 fps (20 ms), 30 ms late restarts and waits 20 ms; 5 ms late
    // waits 15 ms and is back on time.
    if (nextFrameAt_ <= 0 || now - nextFrameAt_ > step) nextFrameAt_ = now;
    // Counting from the planned time, not from now, keeps small delays from adding up.
    nextFrameAt_ += step;
    const double wait = nextFrameAt_ - now;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void WindowPresenter::setMode(int width, int height, bool fullScreen) {
    if (!window_) return;
    // Desktop full screen ignores width and height. Full screen is left before the size is set, so
    // that the size goes to the windowed window.
    SDL_SetWindowFullscreen(win(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullScreen) SDL_SetWindowSize(win(window_), width, height);
}

bool WindowPresenter::shownSize(int& width, int& height) const {
    // Zeroed first, so a caller without a window reads 0 x 0 along with false.
    width = height = 0;
    return renderer_ && SDL_GetRendererOutputSize(ren(renderer_), &width, &height) == 0 && width > 0 &&
           height > 0;
}

std::vector<Resolution> WindowPresenter::modes() const {
    std::vector<Resolution> out;
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) out.push_back({m.w, m.h, m.refresh_rate});
    }
    std::sort(out.begin(), out.end(), [](const Resolution& a, const Resolution& b) {
        // The order matters to nativeResolution(), which takes the last entry: the widest mode,
        // and the highest among those.
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    // A display that lists no modes still has the one it shows.
    if (out.empty()) out.push_back(currentResolution());
    return out;
}

// back() needs a non-empty list, which modes() ensures by its fallback entry.
Resolution WindowPresenter::nativeResolution() const { return modes().back(); }

Resolution WindowPresenter::currentResolution() const {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) return {m.w, m.h, m.refresh_rate};
    return {1920, 1080, 60};
}

void WindowPresenter::pollEvents(input::InputSystem& input) {
    bool resized = false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // SDL sends this for changes made by the user and by the program, so setMode() can lead
        // here too.
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resized = true;
            continue;
        }
        input.platformEvent(ev);
    }
    // Called once after the queue is empty, however many size events a drag has left in it. An
    // empty callback is skipped, as calling it would throw.
    if (resized && resized_) resized_();
}

void WindowPresenter::showCursor(bool visible) {
    if (window_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void WindowPresenter::lockCursor(bool locked) {
    // Relative mode hides the cursor and reports movement even where it would have met the
    // window's edge.
    if (window_) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void WindowPresenter::close() {
    // Destroyed in reverse order of creation; the cleared pointers make a repeated call do
    // nothing.
    if (texture_) SDL_DestroyTexture(tex(texture_));
    if (renderer_) SDL_DestroyRenderer(ren(renderer_));
    if (window_) {
        SDL_DestroyWindow(win(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    texture_ = renderer_ = window_ = nullptr;
}

} // namespace engine::render
