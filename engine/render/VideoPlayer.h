#pragma once
// Plays a video clip from data/video/<name>.json:
//
//   {"duration": 12.5}      length in seconds (> 0)
//
// The picture is a placeholder (dark frame with a progress bar) drawn over the target camera's image
// with `targetCameraAlpha`, or over the screen when no camera is set. Time runs on unscaled time.
// A clip that is missing or malformed, or whose name would leave data/video/, raises errorReceived (and
// logs one warning) on prepare or play; play then raises loopPointReached at once, as if it had ended.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <string>

namespace engine::render {

class Camera;
class Rasterizer;

class VideoPlayer : public Component {
    ENGINE_COMPONENT(VideoPlayer, Component)
    ENGINE_FIELDS(clip, playOnAwake, isLooping, targetCameraAlpha, targetCamera)

    std::string clip;
    bool playOnAwake = false;
    bool isLooping = false;
    float targetCameraAlpha = 1;
    Ref<Camera> targetCamera;

    // Raised when playback reaches the end (each time round when looping), and by a play that fails.
    Event<VideoPlayer&> loopPointReached;
    // Raised when the clip cannot be had; the message says why.
    Event<VideoPlayer&, const std::string&> errorReceived;

    // Loads the clip; false (and errorReceived) when it cannot be had.
    bool prepare();
    bool isPrepared() const { return prepared_; }
    // Starts or resumes playback (preparing first when needed); a clip at its end starts over.
    void play();
    void pause();
    // Stops and rewinds.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_ && time_ > 0; }
    // Playback position and clip length, in seconds.
    double time() const { return time_; }
    void setTime(double seconds);
    double length() const { return length_; }

    // Advances playback by `seconds` (the per-frame update passes the unscaled frame step).
    void advance(double seconds);

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Draws the placeholder picture over the whole view, while playing or paused.
    void drawPicture(Rasterizer& target) const;
    // Whether the picture is shown now.
    bool showsPicture() const;

private:
    bool prepared_ = false;
    bool playing_ = false;
    double time_ = 0;
    double length_ = 0;
    std::string preparedClip_;
};

} // namespace engine::render
