#pragma once
// The armature runtime: an animation player that fades animations in (fading out others by layer and
// group) and plays them a number of times, and the component that carries it on an object.

#include "engine/anim/ArmatureData.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

// Which playing animations a fade-in fades out.
enum class ArmatureFadeOutMode { None = 0, SameLayer = 1, SameGroup = 2, SameLayerAndGroup = 3, All = 4 };

// One animation playing in an armature player. Freed at the player's next advance after it faded out.
class ArmatureAnimationState {
public:
    const std::string& name() const { return animation_->name; }
    float duration() const { return animation_->duration; }
    int layer() const { return layer_; }
    const std::string& group() const { return group_; }
    // Plays to make; 0 loops.
    int playTimes() const { return playTimes_; }
    // Plays finished so far.
    int currentPlayTimes() const;
    // The position inside the current play.
    float currentTime() const;
    // 0..1: how much it shows (fading in or out).
    float weight() const { return weight_; }
    bool isFadingIn() const { return !fadingOut_ && weight_ < 1; }
    bool isFadingOut() const { return fadingOut_; }
    // True once every play has finished (never for a loop).
    bool isCompleted() const { return completed_; }

    float timeScale = 1;

private:
    friend class ArmaturePlayer;

    const ArmatureAnimationData* animation_ = nullptr;
    int layer_ = 0;
    std::string group_;
    int playTimes_ = 1;
    float time_ = 0; // total seconds played
    float weight_ = 0;
    float fadeTime_ = 0;
    bool fadingOut_ = false;
    bool completed_ = false;
};

class ArmaturePlayer {
public:
    explicit ArmaturePlayer(std::shared_ptr<const ArmatureData> data);

    const ArmatureData& data() const { return *data_; }

    // Fades the animation in over fadeTime seconds (-1: the data's default fade time), played playTimes
    // times (-1: the animation's own count, 0: loop), on a layer and in a group, fading out the playing
    // animations the mode selects over the same time. Null (and one warning) when the name is unknown.
    ArmatureAnimationState* fadeIn(std::string_view name, float fadeTime = -1, int playTimes = -1,
                                   int layer = 0, const std::string& group = "",
                                   ArmatureFadeOutMode mode = ArmatureFadeOutMode::SameLayerAndGroup);
    // The state most recently faded in, or null.
    ArmatureAnimationState* lastAnimationState() const { return last_; }
    // Whether the last state has finished every play (false when there is none).
    bool isCompleted() const { return last_ && last_->isCompleted(); }
    // The playing states, in the order faded in.
    std::vector<ArmatureAnimationState*> states() const;
    // Stops and removes every state at once.
    void stop();

    float timeScale = 1;

    // Advances every state by `seconds` times the time scales and moves the fades on.
    void advance(float seconds);

private:
    std::shared_ptr<const ArmatureData> data_;
    std::vector<std::unique_ptr<ArmatureAnimationState>> states_;
    std::vector<std::unique_ptr<ArmatureAnimationState>> retired_;
    ArmatureAnimationState* last_ = nullptr;
};

class ArmatureAnimation : public Component {
    ENGINE_COMPONENT(ArmatureAnimation, Component)

    std::string armatureName;  // data/anim/armatures/<armatureName>.json
    std::string animationName; // faded in (at once) when built; empty: the data's default animation
    float timeScale = 1;
    bool flipX = false; // horizontal flip; unflipped armatures face left
    ENGINE_FIELDS(armatureName, animationName, timeScale, flipX)

    // Builds the player from data of that name and starts the initial animation. False (the loader logs
    // why) when the data cannot be had.
    bool initialize(const std::string& name);
    // The animation player; null until built.
    ArmaturePlayer* player() const { return player_.get(); }

    void awake() override;
    void update() override;

private:
    std::unique_ptr<ArmaturePlayer> player_;
};

} // namespace engine::anim
