/*
 * Builds a skeleton with its animation state and drives both each frame. The state is advanced
 * first, then written into the local poses, and the world poses are computed last. Until a build
 * succeeds, these steps do nothing.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/AnimSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::anim {

ENGINE_REGISTER(SkeletonAnimation)

bool SkeletonAnimation::initialize(const std::string& name) {
    AnimSystem* system = AnimSystem::current();
    auto data = system ? system->skeleton(name) : SkeletonData::load(name);
    if (!data) return false;
    skeletonName = name;
    initialize(std::move(data));
    return true;
}

void SkeletonAnimation::initialize(std::shared_ptr<const SkeletonData> data) {
    ENGINE_ASSERT(data != nullptr);
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // Skin and flip come before advance(0), so the first computed pose already has them.
    if (!initialSkin.empty()) skeleton_->setSkin(initialSkin);
    skeleton_->setFlipX(initialFlipX);
    if (!animationName.empty()) state_->setAnimation(0, animationName, loop);
    advance(0);
}

void SkeletonAnimation::advance(float seconds) {
    if (!state_) return;
    state_->update(seconds);
    applyNow();
}

void SkeletonAnimation::applyNow() {
    if (!state_) return;
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::awake() {
    // A skeleton built before awake is kept.
    if (!skeletonName.empty() && !valid()) initialize(skeletonName);
}

void SkeletonAnimation::update() { advance(Time::deltaTime() * timeScale); }

} // namespace engine::anim
