/*
 * Plays several armature animations side by side, each with its own time and a weight that fades
 * between 0 and 1. A fade-in appends a state and marks the older ones its mode selects as fading
 * out; each advance then moves times and weights and takes out the states that reached 0. States
 * taken out wait in a retired list until the next advance, so pointers to them stay usable until
 * then. The component owns the player and feeds it the frame time.
 */
#include "engine/anim/ArmatureAnimation.h"

#include "engine/anim/AnimSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

ENGINE_REGISTER(ArmatureAnimation)

int ArmatureAnimationState::currentPlayTimes() const {
    const float d = animation_->duration;
    // Avoids dividing by 0. A finished animation without length reports the plays asked for, but
    // at least 1.
    if (d <= 0) return completed_ ? std::max(playTimes_, 1) : 0;
    // With a duration of 2 and 5 seconds played, two plays are done.
    const int done = static_cast<int>(std::floor(time_ / d));
    return playTimes_ > 0 ? std::min(done, playTimes_) : done;
}

float ArmatureAnimationState::currentTime() const {
    const float d = animation_->duration;
    if (d <= 0) return 0;
    // A finished state rests on a whole multiple of the duration, where the modulo would give 0
    // and jump back to the start: 3 plays of 2 seconds stop at 6, and 6 modulo 2 is 0.
    if (completed_) return d;
    return math::modulo(time_, d);
}

ArmaturePlayer::ArmaturePlayer(std::shared_ptr<const ArmatureData> data) : data_(std::move(data)) {}

ArmatureAnimationState* ArmaturePlayer::fadeIn(std::string_view name, float fadeTime, int playTimes,
                                               int layer, const std::string& group,
                                               ArmatureFadeOutMode mode) {
    const ArmatureAnimationData* a = data_->findAnimation(name);
    if (!a) {
        Log::warning("[ArmaturePlayer] " + data_->name() + ": no animation '" + std::string(name) + "'");
        return nullptr;
    }
    if (fadeTime < 0) fadeTime = data_->defaultFadeTime();
    for (auto& s : states_) {
        // A state already on its way out keeps its own fade time, so a later fade-in cannot
        // prolong it.
        if (s->fadingOut_) continue;
        bool out = false;
        switch (mode) {
        case ArmatureFadeOutMode::None: break;
        case ArmatureFadeOutMode::SameLayer: out = s->layer_ == layer; break;
        case ArmatureFadeOutMode::SameGroup: out = s->group_ == group; break;
        case ArmatureFadeOutMode::SameLayerAndGroup: out = s->layer_ == layer && s->group_ == group; break;
        case ArmatureFadeOutMode::All: out = true; break;
        }
        if (!out) continue;
        // The fade starts from the present weight: a state at 0.5 given a fade time of 0.4 is gone
        // after 0.2 seconds.
        s->fadingOut_ = true;
        s->fadeTime_ = fadeTime;
        if (fadeTime <= 0) s->weight_ = 0;
    }
    // Created after the loop, so that the mode cannot select the new state itself.
    auto state = std::make_unique<ArmatureAnimationState>();
    // Points into the data, which the player's shared pointer keeps alive.
    state->animation_ = a;
    state->layer_ = layer;
    state->group_ = group;
    state->playTimes_ = playTimes < 0 ? a->playTimes : playTimes;
    state->fadeTime_ = fadeTime;
    state->weight_ = fadeTime <= 0 ? 1.0f : 0.0f;
    last_ = state.get();
    states_.push_back(std::move(state));
    return last_;
}

std::vector<ArmatureAnimationState*> ArmaturePlayer::states() const {
    std::vector<ArmatureAnimationState*> out;
    for (const auto& s : states_) out.push_back(s.get());
    return out;
}

void ArmaturePlayer::stop() {
    // Moved rather than freed, so pointers from fadeIn hold until the next advance.
    for (auto& s : states_) retired_.push_back(std::move(s));
    states_.clear();
    last_ = nullptr;
}

void ArmaturePlayer::advance(float seconds) {
    // Has to come first: it frees what the previous advance or a stop retired, and states retired
    // below must outlive this call.
    retired_.clear();
    const float step = seconds * timeScale;
    for (auto& s : states_) {
        const float own = step * s->timeScale;
        const float d = s->animation_->duration;
        if (!s->completed_) {
            s->time_ += own;
            // Three plays of 2 seconds that reach 6.1 are set back to 6. A count of 0 skips this,
            // so loops never complete.
            if (s->playTimes_ > 0 && s->time_ >= d * static_cast<float>(s->playTimes_)) {
                s->completed_ = true;
                s->time_ = d * static_cast<float>(s->playTimes_);
            }
        }
        // Leaves out the state's own time scale and takes the step's size, so fades also move on
        // when time runs backwards. A step of 0.1 with a fade time of 0.4 changes the weight by
        // 0.25.
        const float fade = s->fadeTime_ > 0 ? std::fabs(step) / s->fadeTime_ : 1.0f;
        s->weight_ = s->fadingOut_ ? std::max(0.0f, s->weight_ - fade) : std::min(1.0f, s->weight_ + fade);
    }
    for (auto it = states_.begin(); it != states_.end();) {
        if ((*it)->fadingOut_ && (*it)->weight_ <= 0) {
            // Must be cleared here, or it would dangle once the retired state is freed.
            if (it->get() == last_) last_ = nullptr;
            retired_.push_back(std::move(*it));
            it = states_.erase(it);
        } else {
            ++it;
        }
    }
}

bool ArmatureAnimation::initialize(const std::string& name) {
    AnimSystem* system = AnimSystem::current();
    auto data = system ? system->armature(name) : ArmatureData::load(name);
    // Returning before anything is assigned keeps the earlier name and player when the data cannot
    // be had.
    if (!data) return false;
    armatureName = name;
    player_ = std::make_unique<ArmaturePlayer>(data);
    const std::string& first = animationName.empty() ? data->defaultAnimation() : animationName;
    if (!first.empty()) player_->fadeIn(first, 0);
    return true;
}

void ArmatureAnimation::awake() {
    // A player built before awake is kept, together with its running states.
    if (!armatureName.empty() && !player_) initialize(armatureName);
}

void ArmatureAnimation::update() {
    if (player_) player_->advance(Time::deltaTime() * timeScale);
}

} // namespace engine::anim
