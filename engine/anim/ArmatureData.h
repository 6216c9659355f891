#pragma once
// Armature data: the animations of the second skeletal runtime, which blends by fading.
//
// The file format (data/anim/armatures/<name>.json); any key not listed is an error:
//
//   {
//     "defaultFadeTime": seconds,     optional, default 0.3; the fade used for a fade time of -1
//     "defaultAnimation": "<anim>",   optional; what the component plays when it has no animation set
//     "animations": [{"name", "duration" (seconds >= 0, required), "playTimes" (0: loop, default 1)}]
//   }

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

struct ArmatureAnimationData {
    std::string name;
    float duration = 0;
    int playTimes = 1; // 0: loop
};

class ArmatureData {
public:
    // Parses armature data; null (and one warning naming `file` and the place) when malformed.
    static std::shared_ptr<const ArmatureData> fromJson(const nlohmann::json& json, const std::string& file,
                                                        const std::string& name = "");
    // Reads data/anim/armatures/<name>.json uncached; null (and one warning) when missing or malformed.
    static std::shared_ptr<const ArmatureData> load(const std::string& name);

    const std::string& name() const { return name_; }
    float defaultFadeTime() const { return defaultFadeTime_; }
    const std::string& defaultAnimation() const { return defaultAnimation_; }
    const std::vector<ArmatureAnimationData>& animations() const { return animations_; }
    // The animation of that name, or null.
    const ArmatureAnimationData* findAnimation(std::string_view name) const;

private:
    std::string name_;
    float defaultFadeTime_ = 0.3f;
    std::string defaultAnimation_;
    std::vector<ArmatureAnimationData> animations_;
};

} // namespace engine::anim
