/*
 * Hands the composed frame to the concrete presenter's show, after writing the one pending
 * screenshot if its frame has come; a newer request replaces an older one.
 */
#include "engine/render/Presenter.h"

#include "engine/core/Log.h"

namespace engine::render {

void Presenter::requestScreenshot(std::string path, int frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    screenshotWritten_ = false;
}

void Presenter::present(const Texture& composed, int frame) {
    if (screenshotDue(frame)) {
        // A failed write is not retried on later frames.
        screenshotWritten_ = composed.savePng(screenshotPath_);
        if (screenshotWritten_)
            Log::info("[RenderSystem] screenshot of frame " + std::to_string(frame) + " written to " +
                      screenshotPath_);
        else
            Log::warning("[RenderSystem] the screenshot cannot be written to " + screenshotPath_);
    }
    show(composed);
}

} // namespace engine::render
