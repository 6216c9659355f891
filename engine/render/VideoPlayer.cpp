/*
 * Plays a clip as a clock: prepare() reads its duration, advance() moves time_ towards length_,
 * and drawPicture() paints a dark frame with a bar for the share played. play() prepares when
 * needed, and update() feeds advance() the frame step. While the object lives, awake() and
 * onDestroy() keep it listed with the current RenderSystem.
 */
#include "engine/render/VideoPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AssetPath.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

ENGINE_REGISTER(VideoPlayer)

bool VideoPlayer::prepare() {
    // The same clip keeps its position, which lets play() resume after pause(); a changed name is
    // read afresh and starts at 0.
    if (prepared_ && preparedClip_ == clip) return true;
    prepared_ = false;
    std::string why;
    if (clip.empty()) {
        why = "no clip is set";
    } else if (!io::safeAssetName(clip)) {
        why = "clip name '" + clip + "' would leave the video folder";
    } else if (const std::string path = *io::assetPath("VideoPlayer", "video", clip, ".json");
               !io::exists(path)) {
        why = "clip '" + clip + "' is missing (" + path + ")";
    } else if (const auto j = io::readJsonFile(path, why); j) {
        const auto duration = j->is_object() ? j->find("duration") : j->end();
        if (duration == j->end() || !duration->is_number() || !(duration->get<double>() > 0))
            why = "clip '" + clip + "' has no positive duration (" + path + ")";
        else
            length_ = duration->get<double>();
    }
    // The state is reset before errorReceived runs, so a handler sees a stopped player of length
    // 0.
    if (!why.empty()) {
        Log::warning("[VideoPlayer] " + why);
        playing_ = false;
        time_ = length_ = 0;
        errorReceived.invoke(*this, why);
        return false;
    }
    prepared_ = true;
    preparedClip_ = clip;
    time_ = 0;
    return true;
}

void VideoPlayer::play() {
    // A caller waiting for the end of a clip that cannot play gets it at once, not never.
    if (!prepare()) {
        loopPointReached.invoke(*this);
        return;
    }
    // A clip played to its end starts over, so every play lasts the clip's duration.
    if (time_ >= length_) time_ = 0;
    playing_ = true;
}

void VideoPlayer::pause() { playing_ = false; }

void VideoPlayer::stop() {
    playing_ = false;
    time_ = 0;
}

// Before the first successful prepare() length_ is 0, so the position stays 0.
void VideoPlayer::setTime(double seconds) { time_ = std::clamp(seconds, 0.0, length_); }

void VideoPlayer::advance(double seconds) {
    if (!playing_ || seconds <= 0) return;
    time_ += seconds;
    if (time_ < length_) return;
    if (isLooping) {
        // A step that passes several ends raises the event once: length 2, time 1.5 and a step of
        // 5 give 6.5, which wraps to 0.5.
        time_ = math::modulo(time_, length_);
    } else {
        // Resting on the end, not 0, keeps the full bar in view until stop(), as showsPicture()
        // asks for time_ > 0.
        time_ = length_;
        playing_ = false;
    }
    // Raised last, once time_ and playing_ are settled, so a handler may call play() to start the
    // clip over.
    loopPointReached.invoke(*this);
}

void VideoPlayer::awake() {
    if (RenderSystem* rs = RenderSystem::current()) rs->addVideo(*this);
    if (playOnAwake) play();
}

void VideoPlayer::update() { advance(Time::unscaledDeltaTime()); }

void VideoPlayer::onDestroy() {
    if (RenderSystem* rs = RenderSystem::current()) rs->removeVideo(*this);
}

bool VideoPlayer::showsPicture() const {
    return prepared_ && (playing_ || time_ > 0) && targetCameraAlpha > 0 && isActiveAndEnabled();
}

void VideoPlayer::drawPicture(Rasterizer& target) const {
    const float w = static_cast<float>(target.target().width()),
                h = static_cast<float>(target.target().height());
    const float a = math::clamp01(targetCameraAlpha);
    Fragment frame;
    frame.solid = Color(0.05f, 0.05f, 0.06f, a);
    target.drawQuadPixels({0, 0}, {w, 0}, {0, h}, frame);
    // The bar grows from 10% to at most 90% of the width: on a 1000 pixel target, halfway through,
    // it runs from 100 to 500.
    const float progress = length_ > 0 ? static_cast<float>(time_ / length_) : 0.0f;
    Fragment bar;
    bar.solid = Color(0.6f, 0.6f, 0.6f, a);
    target.drawQuadPixels({w * 0.1f, h * 0.08f}, {w * (0.1f + 0.8f * progress), h * 0.08f},
                          {w * 0.1f, h * 0.1f}, bar);
}

} // namespace engine::render
