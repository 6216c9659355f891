/*
 * Covers a destination with a source by the cheapest route that fits: a whole-buffer copy, then a
 * row function, then a function run per fragment.
 */
#include "engine/render/Graphics.h"

#include "engine/render/Rasterizer.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine::render {

void Graphics::blit(const Texture* source, RenderTexture* destination, const Material* material, int pass) {
    RenderSystem* rs = RenderSystem::current();
    // This also leaves a render texture destination untouched, not just the screen.
    if (rs && !rs->pixelsWanted()) return;
    if (!destination && !rs) return;
    RenderTexture& dst = destination ? *destination : rs->screen();
    // Reading and writing one texture in a pass would read pixels it already wrote.
    Texture copy(0, 0);
    // Compared after the null destination is resolved, so a source that is the screen itself is
    // caught too. The copy lives until the function returns because source now points at it.
    if (source == &dst) {
        copy = Texture(source->width(), source->height());
        copy.pixels() = source->pixels();
        source = &copy;
    }
    if (!material && source && source->width() == dst.width() && source->height() == dst.height()) {
        dst.pixelsToOverwrite() = source->pixels();
        return;
    }
    if (!material) {
        fullScreenRowPass(source, dst, copyRow);
        return;
    }
    // Asked first because it comes back empty when the pass has no row form.
    if (const RowFunction rows = material->prepareRowPass(pass)) {
        fullScreenRowPass(source, dst, rows);
        return;
    }
    fullScreenPass(source, dst, material->preparePass(pass));
}

} // namespace engine::render
