#pragma once
// The anim module's engine system: it keeps the animation data loaded by this engine, by name, so
// that every skeleton, armature and animator of the same name shares one copy.

#include "engine/core/Engine.h"

#include <map>
#include <memory>
#include <string>

namespace engine::anim {

class SkeletonData;
class ArmatureData;
class AnimatorController;
class SpriteClipTarget;

class AnimSystem : public System {
public:
    explicit AnimSystem(Engine& engine);
    ~AnimSystem() override;

    // The running engine's system, or null when no engine runs.
    static AnimSystem* current();

    // data/anim/skeletons/<name>.json, loaded once; null (one warning, at the first request) when bad.
    std::shared_ptr<const SkeletonData> skeleton(const std::string& name);
    // data/anim/armatures/<name>.json, likewise.
    std::shared_ptr<const ArmatureData> armature(const std::string& name);
    // data/anim/animators/<name>.json, likewise.
    std::shared_ptr<const AnimatorController> animator(const std::string& name);

    // Forgets every loaded file (after the data folder changed).
    void clear();

    // The seam through which animator clips reach sprite renderers (SpriteClipTarget.h); null until
    // the render module sets it in connect.
    void setSpriteTarget(std::unique_ptr<SpriteClipTarget> target);
    SpriteClipTarget* spriteTarget() const { return spriteTarget_.get(); }

private:
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons_;
    std::map<std::string, std::shared_ptr<const ArmatureData>, std::less<>> armatures_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> animators_;
    std::unique_ptr<SpriteClipTarget> spriteTarget_;
};

} // namespace engine::anim
