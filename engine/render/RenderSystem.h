#pragma once
// The render module. Step 9 of every frame: cameras in order of depth draw their renderers into their
// targets, their post-render hooks run, canvases and videos draw over the screen, then visibility
// callbacks go out. Pixels are drawn only when the presenter wants them (a window shows every frame,
// offscreen only a due screenshot) or drawing is forced (tests, benchmarks); camera order, hooks and
// visibility run every frame regardless. The presenter is chosen once, at construction: the SDL2
// window in a windowed run (EngineOptions::headless false) with a display, else offscreen.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RegistrationList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::input {
class InputSystem;
}

namespace engine::render {

struct DrawItem;
class Presenter;
class VideoPlayer;
struct Resolution;

class RenderSystem : public System {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The running engine's render system, or null.
    static RenderSystem* current();

    // Gives input the screen size and the window's events, and the UI its screen-to-world conversion
    // (through the main camera) and the sorting-layer ranks.
    void connect() override;
    void render() override;
    void shutdown() override;

    // Registration by the components (awake/onDestroy, onEnable/onDisable); returns a creation number.
    std::uint64_t addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);
    std::uint64_t addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addVideo(VideoPlayer& v);
    void removeVideo(VideoPlayer& v);

    // Enabled cameras on active objects, by depth, then by the order they were enabled first.
    std::vector<Camera*> cameras() const;
    // The material shared by every renderer naming this shader.
    std::shared_ptr<Material> sharedMaterial(const std::string& shaderName);

    // The composed frame (screen-sized).
    RenderTexture& screen() { return *screen_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Changes the screen size and mode; the window follows, the input and UI modules are told. The
    // mode already in force changes nothing; a fixed virtual display keeps its size.
    void setResolution(int width, int height, bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    std::vector<Resolution> resolutions() const;
    Resolution nativeResolution() const;
    Resolution currentResolution() const;

    // Whether frames go to a window (every frame is drawn and shown).
    bool windowed() const;
    // Whether this frame draws pixels; true during the render step of such a frame.
    bool pixelsWanted() const { return pixelsThisFrame_; }
    // Draws pixels every frame even headless.
    void setAlwaysDraw(bool on) { alwaysDraw_ = on; }
    // Writes the composed frame of engine frame `frame` (Time::frameCount) as a PNG to `path`.
    void requestScreenshot(std::string path, int frame);
    // Whether the requested screenshot was written (false while pending or after a failed write).
    bool screenshotWritten() const;
    // How many frames drew pixels so far.
    int framesDrawn() const { return framesDrawn_; }

private:
    struct GlyphKey {
        std::string font;
        char32_t character;
        int size;
        bool operator<(const GlyphKey& o) const;
    };

    std::unique_ptr<Presenter> choosePresenter();
    // Takes the presenter's size when it has one of its own (a resized window).
    void followPresenterSize();
    void resizeScreen(int width, int height);
    // cameras() into `out`, reusing its memory.
    void collectCameras(std::vector<Camera*>& out) const;
    void drawCamera(Camera& camera, const std::vector<DrawItem>& items);
    void drawOverlay();
    void updateVisibility();
    RenderTexture& scratchFor(Camera& camera, int width, int height);
    // Glyph coverage as white texels with alpha, rows bottom to top; null for blanks.
    const Texture* glyphTexture(const std::string& font, char32_t ch, float pixelSize);

    Engine& engine_;
    input::InputSystem* input_ = nullptr; // set in connect
    std::unique_ptr<Presenter> presenter_;
    std::shared_ptr<RenderTexture> screen_;
    int width_ = 1280;
    int height_ = 720;
    bool fullScreen_ = false;
    // The mode last asked for (a window may show another size).
    int modeWidth_ = 1280;
    int modeHeight_ = 720;
    // A headless run's fixed display (EngineOptions::fixedScreenWidth and Height).
    bool fixedDisplay_ = false;
    bool alwaysDraw_ = false;
    bool pixelsThisFrame_ = false;
    int framesDrawn_ = 0;
    std::uint64_t nextSequence_ = 0;
    RegistrationList<Renderer> renderers_;
    RegistrationList<Camera> cameras_;
    std::vector<Ref<VideoPlayer>> videos_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::uint64_t, std::shared_ptr<RenderTexture>> scratch_; // by camera sequence
    std::map<GlyphKey, std::unique_ptr<Texture>> glyphs_;             // null for blank glyphs
    // Kept from frame to frame so that a frame allocates nothing for them once they have grown.
    std::unique_ptr<std::vector<DrawItem>> items_;
    std::vector<Ref<Camera>> cameraOrder_;
    std::vector<Camera*> frameCameras_;
    std::vector<View> frameViews_;
};

// For the program: a screenshot of frame `frame` (see RenderSystem::requestScreenshot); false when no
// render system runs.
bool requestScreenshot(const std::string& path, int frame);

} // namespace engine::render
