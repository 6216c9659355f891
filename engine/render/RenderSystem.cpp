/*
 * Draws each engine frame in software: renderers are sorted once, active cameras draw their share
 * in depth order, videos without a camera and the UI go on top, and the presenter gets the
 * finished screen. The constructor picks the presenter; connect needs the other modules to exist,
 * as it wires input, UI and animation to this one. A frame that needs no pixels skips sorting and
 * drawing but still runs camera hooks and visibility callbacks. Size changes go through
 * resizeScreen, which keeps the screen texture and input in step.
 */
#include "engine/render/RenderSystem.h"

#include "engine/anim/AnimSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/OffscreenPresenter.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteClipWriter.h"
#include "engine/render/VideoPlayer.h"
#include "engine/render/WindowPresenter.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine::render {

// Made before the input module (10) and so destroyed after it: input keeps the window as its platform.
ENGINE_MODULE(RenderSystem, 5)

// One renderer of this frame with its sort key and world box.
struct DrawItem {
    Renderer* renderer;
    // Compared left to right: the first four fields place a lone renderer or a whole sorting
    // group, the last four order renderers inside a group and are zero for a lone one.
    std::tuple<int, int, float, std::uint64_t, int, int, float, std::uint64_t> key;
    Vector2 min, max;
    int layer;
};

namespace {

std::uint64_t objectKey(const Object& o) {
    // Keeps two groups with equal layer, order and z apart, so that their members do not
    // interleave. Index 3 with generation 2 gives 3 * 2^32 + 2.
    const ObjectId id = o.objectId();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Back to front: sorting layer, order, then farther (greater z) first, then creation. Renderers under
// a sorting group sort as one item at the group's place, and among themselves inside it.
DrawItem sortItem(Renderer& r) {
    const int layer = SortingLayers::rank(r.sortingLayerName);
    // Negated in the keys because they sort ascending: z 5 becomes -5 and comes before z 2 at -2,
    // so the farther one is drawn first.
    const float z = r.transform().position().z;
    if (const auto* group = r.getComponentInParent<SortingGroup>()) {
        const float gz = group->transform().position().z;
        return {&r,
                {SortingLayers::rank(group->sortingLayerName), group->sortingOrder, -gz, objectKey(*group),
                 layer, r.sortingOrder, -z, r.sequence()},
                {},
                {},
                r.gameObject().layer()};
    }
    return {&r, {layer, r.sortingOrder, -z, r.sequence(), 0, 0, 0.0f, 0}, {}, {}, r.gameObject().layer()};
}

} // namespace

bool RenderSystem::GlyphKey::operator<(const GlyphKey& o) const {
    return std::tie(font, character, size) < std::tie(o.font, o.character, o.size);
}

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine), items_(std::make_unique<std::vector<DrawItem>>()) {
    const EngineOptions& o = engine.options();
    // Both sizes must be positive, and only a headless engine takes them; otherwise the default
    // size stands and the presenter may change it.
    if (o.headless && o.fixedScreenWidth > 0 && o.fixedScreenHeight > 0) {
        fixedDisplay_ = true;
        width_ = modeWidth_ = o.fixedScreenWidth;
        height_ = modeHeight_ = o.fixedScreenHeight;
    }
    // Made before the presenter, because following the presenter's size may resize this texture.
    screen_ = RenderTexture::create(width_, height_);
    screen_->setName("screen");
    presenter_ = choosePresenter();
    followPresenterSize();
}

// Defaulted here, where DrawItem is complete: destroying items_ needs the full type.
RenderSystem::~RenderSystem() = default;

std::unique_ptr<Presenter> RenderSystem::choosePresenter() {
    if (engine_.options().headless) return std::make_unique<OffscreenPresenter>();
    if (!displayAvailable()) {
        Log::info("[RenderSystem] no display; running headless");
        return std::make_unique<OffscreenPresenter>();
    }
    auto window = std::make_unique<WindowPresenter>([this] { followPresenterSize(); });
    std::string error;
    // On failure the window object is dropped and the engine goes on offscreen, so a missing
    // window never stops the start.
    if (window->open(Application::productName(), width_, height_, fullScreen_, error)) return window;
    Log::warning("[RenderSystem] the window cannot be opened (" + error + "); running headless");
    return std::make_unique<OffscreenPresenter>();
}

RenderSystem* RenderSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<RenderSystem>() : nullptr;
}

void RenderSystem::connect() {
    input_ = engine_.system<input::InputSystem>();
    if (input_) {
        presenter_->connect(*input_);
        // Resizes before this point found input_ null and told nobody, so the current size is sent
        // once here.
        input_->setScreenSize({static_cast<float>(width_), static_cast<float>(height_)});
    }
    if (auto* ui = engine_.system<ui::UiSystem>()) {
        // A layer is seen through the camera that draws it last: the highest depth among the active cameras
        // that render it. One drawing into a texture that a composite shows maps the screen as a screen
        // camera would, by viewport.
        ui->setScreenToWorld([this](Vector2 s, int layer) -> std::optional<Vector2> {
            // Sorted lowest depth first, hence the walk from the back: the first match is the
            // camera drawn last.
            const std::vector<Camera*> drawing = cameras();
            for (auto c = drawing.rbegin(); c != drawing.rend(); ++c)
                if ((*c)->cullingMask.contains(layer)) {
                    // Pixels become viewport fractions: x 960 on a screen 1920 wide gives 0.5. The
                    // lower bound of 1 keeps the division defined.
                    const Vector3 w = (*c)->viewportToWorldPoint(
                        {s.x / static_cast<float>(std::max(1, screenWidth())),
                         s.y / static_cast<float>(std::max(1, screenHeight())), 0});
                    return Vector2{w.x, w.y};
                }
            return std::nullopt;
        });
        ui->setSortingLayerValue([](const std::string& name) { return SortingLayers::rank(name); });
    }
    if (auto* anim = engine_.system<anim::AnimSystem>()) anim->setSpriteTarget(makeSpriteClipWriter());
}

void RenderSystem::shutdown() { presenter_->close(); }

bool RenderSystem::windowed() const { return presenter_->showsEveryFrame(); }

bool RenderSystem::screenshotWritten() const { return presenter_->screenshotWritten(); }

std::uint64_t RenderSystem::addRenderer(Renderer& r) {
    renderers_.add(r);
    // Renderers and cameras share this counter, so a number is never given to both, and later
    // registrations get higher ones.
    return ++nextSequence_;
}

// Only empties the entry; loops over the list skip nulls, and the next render closes the gaps.
void RenderSystem::removeRenderer(Renderer& r) { renderers_.remove(r); }

std::uint64_t RenderSystem::addCamera(Camera& c) {
    cameras_.add(c);
    return ++nextSequence_;
}

void RenderSystem::removeCamera(Camera& c) { cameras_.remove(c); }

void RenderSystem::addVideo(VideoPlayer& v) { videos_.emplace_back(&v); }

void RenderSystem::removeVideo(VideoPlayer& v) {
    // Also sweeps out entries whose video is already destroyed. The others keep their order, which
    // is the order they are drawn in.
    std::erase_if(videos_, [&](const Ref<VideoPlayer>& x) { return !x || x.get() == &v; });
}

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    collectCameras(out);
    return out;
}

// Fills a caller's buffer so that render can reuse one between frames. The pointers are raw: hold
// them as Ref across anything that may destroy a camera.
void RenderSystem::collectCameras(std::vector<Camera*>& out) const {
    out.clear();
    for (const auto& c : cameras_)
        if (c && c->isActiveAndEnabled()) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->sequence() < b->sequence();
    });
}

std::shared_ptr<Material> RenderSystem::sharedMaterial(const std::string& shaderName) {
    // A reference into the map, so the assignment below fills the entry itself. Later callers get
    // the same material, and a change to it reaches them all.
    auto& m = materials_[shaderName];
    if (!m) m = std::make_shared<Material>(shaderName);
    return m;
}

void RenderSystem::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) return;
    // Re-applying the mode would make a window leave and re-enter full screen and resize its frame.
    if (width == modeWidth_ && height == modeHeight_ && fullScreen == fullScreen_) return;
    // Stored before the fixed display returns: such a display remembers the flag but keeps its
    // size.
    fullScreen_ = fullScreen;
    if (fixedDisplay_) return;
    // The mode keeps the size last asked for, while width_ and height_ also follow a resized
    // window. The check above therefore compares requests, not shown sizes.
    modeWidth_ = width;
    modeHeight_ = height;
    presenter_->setMode(width, height, fullScreen);
    resizeScreen(width, height);
}

std::vector<Resolution> RenderSystem::resolutions() const {
    if (fixedDisplay_) return {Resolution{width_, height_, 60}};
    return presenter_->modes();
}

Resolution RenderSystem::nativeResolution() const {
    return fixedDisplay_ ? Resolution{width_, height_, 60} : presenter_->nativeResolution();
}

Resolution RenderSystem::currentResolution() const {
    return fixedDisplay_ ? Resolution{width_, height_, 60} : presenter_->currentResolution();
}

void RenderSystem::requestScreenshot(std::string path, int frame) {
    presenter_->requestScreenshot(std::move(path), frame);
}

void RenderSystem::followPresenterSize() {
    int w = 0, h = 0;
    if (presenter_->shownSize(w, h)) resizeScreen(w, h);
}

void RenderSystem::resizeScreen(int width, int height) {
    // The same size leaves the texture and input untouched, so repeated notices from the presenter
    // cost nothing.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    screen_->resize(width, height);
    if (input_) input_->setScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

RenderTexture& RenderSystem::scratchFor(Camera& camera, int width, int height) {
    // One texture per camera, kept between frames. It still holds its last contents, so drawCamera
    // must clear or refill it before drawing.
    auto& t = scratch_[camera.sequence()];
    if (!t) t = RenderTexture::create(width, height, 24);
    if (t->width() != width || t->height() != height) t->resize(width, height);
    return *t;
}

void RenderSystem::render() {
    const int frame = Time::frameCount();
    pixelsThisFrame_ = alwaysDraw_ || presenter_->wantsPixels(frame);
    // Done on frames without pixels too, since updateVisibility walks the renderers on every
    // frame.
    renderers_.compact();
    cameras_.compact();
    if (pixelsThisFrame_) {
        framesDrawn_++;
        // Black shows wherever no camera clears or draws.
        screen_->fill(Color::black());
    }

    // Sorted once per frame; every camera draws its share of the list in that order.
    std::vector<DrawItem>& items = *items_;
    items.clear();
    if (pixelsThisFrame_) {
        items.reserve(renderers_.size());
        for (const auto& ref : renderers_) {
            Renderer* r = ref.get();
            if (!r || !r->isActiveAndEnabled()) continue;
            const Bounds b = r->bounds();
            // Without valid bounds there is no box to test against a view; updateVisibility counts
            // such a renderer as invisible too.
            if (!b.valid) continue;
            DrawItem item = sortItem(*r);
            item.min = {b.min().x, b.min().y};
            item.max = {b.max().x, b.max().y};
            items.push_back(item);
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; });
    }
    std::vector<Ref<Camera>>& order = cameraOrder_;
    order.clear();
    collectCameras(frameCameras_);
    // Held as Ref and checked again at its turn, so a camera destroyed or disabled while an
    // earlier one runs is skipped.
    for (Camera* c : frameCameras_) order.emplace_back(c);
    for (const auto& c : order)
        if (c && c->isActiveAndEnabled()) drawCamera(*c, items);
    if (pixelsThisFrame_) drawOverlay();
    // Runs whether or not pixels were drawn, so visibility callbacks do not depend on a window or
    // a screenshot.
    updateVisibility();
    if (pixelsThisFrame_) presenter_->present(*screen_, frame);
    pixelsThisFrame_ = false;
}

void RenderSystem::drawCamera(Camera& camera, const std::vector<DrawItem>& items) {
    RenderTexture& destination = camera.targetTexture() ? *camera.targetTexture() : *screen_;
    const bool hooks = camera.hasPostRender();
    // With hooks the camera draws into a texture of its own, so the hooks can read that picture
    // while writing the destination.
    RenderTexture& into = hooks ? scratchFor(camera, destination.width(), destination.height()) : destination;
    if (pixelsThisFrame_) {
        // A camera that does not clear draws over what is already there. In a scratch texture that
        // would be an old frame, so the destination's pixels are copied in first.
        if (camera.clearFlags == ClearFlags::SolidColor)
            into.fill(camera.backgroundColor);
        else if (&into != &destination)
            into.pixels() = destination.pixels();
        const View view = camera.view();
        Rasterizer raster(into, view);
        for (const DrawItem& item : items)
            if (camera.cullingMask.contains(item.layer) && view.overlaps(item.min, item.max))
                item.renderer->draw(raster);
        for (const auto& v : videos_)
            if (v && v->targetCamera.get() == &camera && v->showsPicture()) v->drawPicture(raster);
    }
    // Called without pixels too; then nothing was drawn into the source texture this frame.
    if (hooks) camera.runPostRender(into, destination);
}

void RenderSystem::drawOverlay() {
    // This view makes one world unit one pixel: at width 1920 the centre and half width are 960,
    // the scale is 1920 / (2 * 960) = 1, and x maps to itself.
    Rasterizer raster(*screen_, View{{width_ * 0.5f, height_ * 0.5f}, width_ * 0.5f, height_ * 0.5f});
    for (const auto& v : videos_)
        if (v && !v->targetCamera && v->showsPicture()) v->drawPicture(raster);
    auto* ui = engine_.system<ui::UiSystem>();
    if (!ui) return;
    for (const ui::DrawList& list : ui->drawLists()) {
        for (const ui::DrawElement& e : list.elements) {
            // An element a scroll view cuts leaves out the pixels beyond its rectangle.
            const FragmentFunction cut = [&e](const Fragment& f) {
                // Tested at pixel centres: with clipMin.x 10 and clipMax.x 20, pixels 10 (10.5) to
                // 19 (19.5) stay. The clear colour has alpha 0, which blending leaves out.
                if (f.screen.x < e.clipMin.x || f.screen.y < e.clipMin.y || f.screen.x > e.clipMax.x ||
                    f.screen.y > e.clipMax.y)
                    return Color::clear();
                // The rasteriser applies the tint only when it has no shader, so this one must
                // multiply it in itself.
                const Color c = f.sampleMain();
                return Color(c.r * f.tint.r, c.g * f.tint.g, c.b * f.tint.b, c.a * f.tint.a);
            };
            // Without a shader the rasteriser blends whole spans instead of calling a function for
            // each pixel, so only cut elements pay for one.
            const FragmentFunction* shader = e.clipped ? &cut : nullptr;
            if (e.kind == ui::DrawElement::Kind::Image) {
                Fragment f;
                f.tint = e.color;
                if (auto s = Sprites::named(e.sprite)) {
                    f.main = s->texture.get();
                    f.solid = s->color;
                }
                // Image corners start at the lower left and go on to the upper left, so 0, 3, 1
                // are the three the rasteriser wants.
                raster.drawQuadPixels(e.corners[0], e.corners[3], e.corners[1], f, shader);
                continue;
            }
            const ui::Font& font = ui::Font::named(e.font);
            for (const ui::DrawGlyph& g : e.glyphs) {
                Fragment f;
                f.tint = g.color;
                if (font.hasOutlines()) {
                    f.main = glyphTexture(e.font, g.character, g.pixelSize);
                    // Null marks a glyph with an empty bitmap. Drawing on would fill its quad with
                    // solid colour.
                    if (!f.main) continue;
                }
                // Glyph corners start at the upper left instead, so lower left, lower right and
                // upper left are 3, 2, 0.
                raster.drawQuadPixels(g.corners[3], g.corners[2], g.corners[0], f, shader);
            }
        }
    }
}

const Texture* RenderSystem::glyphTexture(const std::string& font, char32_t ch, float pixelSize) {
    // Sizes are cached in quarter pixels: 12.2 and 12.3 both give 49 and share the bitmap of
    // whichever came first, while 12.4 gives 50.
    const GlyphKey key{font, ch, static_cast<int>(std::lround(pixelSize * 4))};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
    const ui::GlyphBitmap g = ui::Font::named(font).rasterize(ch, pixelSize);
    std::unique_ptr<Texture> t;
    if (g.width > 0 && g.height > 0) {
        t = std::make_unique<Texture>(g.width, g.height);
        // Bitmap rows run from the top, texture rows from the bottom: at height 10, row 0 lands at
        // y 9. Coverage goes into alpha over white, so the tint alone sets the colour.
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                t->setPixel(x, g.height - 1 - y,
                            {255, 255, 255, g.pixels[static_cast<std::size_t>(y) * g.width + x]});
    }
    // An empty glyph is stored as null, so it is not rasterised again on each use.
    return glyphs_.emplace(key, std::move(t)).first->second.get();
}

void RenderSystem::updateVisibility() {
    struct Change {
        Ref<GameObject> object;
        bool visible;
    };
    std::vector<Change> changes;
    std::vector<Camera*>& cams = frameCameras_;
    // Collected afresh, because hooks run since the first collection may have changed the cameras.
    // The views below match them index by index.
    collectCameras(cams);
    std::vector<View>& views = frameViews_;
    views.clear();
    for (const Camera* c : cams) views.push_back(c->view());
    for (const auto& ref : renderers_) {
        if (!ref) continue;
        Renderer& r = *ref;
        bool visible = false;
        if (r.isActiveAndEnabled()) {
            const Bounds b = r.bounds();
            if (b.valid)
                for (std::size_t i = 0; i < cams.size() && !visible; ++i)
                    visible = cams[i]->cullingMask.contains(r.gameObject().layer()) &&
                              views[i].overlaps({b.min().x, b.min().y}, {b.max().x, b.max().y});
        }
        if (visible == r.isVisible()) continue;
        // Set before any callback runs, so callbacks see the new state of every renderer.
        r.setVisibleFlag(visible);
        // One entry per changed renderer: an object with two that change together gets its
        // callbacks twice.
        changes.push_back({Ref<GameObject>(&r.gameObject()), visible});
    }
    // Delivered after the pass, so that a callback may move, enable or destroy anything.
    for (const Change& c : changes) {
        if (!c.object) continue;
        // A copy of the component list, since a callback may add or remove components; destroyed
        // ones read null below.
        std::vector<Ref<Component>> targets;
        for (const auto& comp : c.object->components()) targets.emplace_back(comp.get());
        for (const auto& t : targets) {
            if (!t) continue;
            if (c.visible)
                t->onBecameVisible();
            else
                t->onBecameInvisible();
        }
    }
}

bool requestScreenshot(const std::string& path, int frame) {
    RenderSystem* rs = RenderSystem::current();
    if (!rs) return false;
    rs->requestScreenshot(path, frame);
    // True means the request was taken; whether the file was written shows only in
    // screenshotWritten, after that frame.
    return true;
}

} // namespace engine::render
