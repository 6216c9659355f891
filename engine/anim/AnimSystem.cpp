/*
 * Hands out skeletons, armatures and animators by name through one lookup that loads on the first
 * request, and owns the target set for sprite clips.
 */
#include "engine/anim/AnimSystem.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SpriteClipTarget.h"

namespace engine::anim {

ENGINE_MODULE(AnimSystem, 600)

AnimSystem::AnimSystem(Engine&) {}

// Defined here, where SpriteClipTarget is a complete type, because the unique_ptr member has to
// delete it.
AnimSystem::~AnimSystem() = default;

AnimSystem* AnimSystem::current() {
    ENGINE_ASSERT_MAIN_THREAD();
    Engine* e = Engine::currentOrNull();
    return e ? e->system<AnimSystem>() : nullptr;
}

namespace {

template <class T, class Map>
std::shared_ptr<const T> cached(Map& map, const std::string& name) {
    if (auto it = map.find(name); it != map.end()) return it->second;
    auto loaded = T::load(name);
    // A null result is stored too, so a bad file is not loaded again until clear().
    map.emplace(name, loaded);
    return loaded;
}

} // namespace

std::shared_ptr<const SkeletonData> AnimSystem::skeleton(const std::string& name) {
    return cached<SkeletonData>(skeletons_, name);
}

std::shared_ptr<const ArmatureData> AnimSystem::armature(const std::string& name) {
    return cached<ArmatureData>(armatures_, name);
}

std::shared_ptr<const AnimatorController> AnimSystem::animator(const std::string& name) {
    return cached<AnimatorController>(animators_, name);
}

// Data already handed out lives on through its holders' shared_ptrs; the sprite target stays.
void AnimSystem::clear() {
    skeletons_.clear();
    armatures_.clear();
    animators_.clear();
}

void AnimSystem::setSpriteTarget(std::unique_ptr<SpriteClipTarget> target) {
    spriteTarget_ = std::move(target);
}

} // namespace engine::anim
