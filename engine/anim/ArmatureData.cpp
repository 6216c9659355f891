/*
 * Reads armature data from JSON into a read-only set of animations with a default fade time and a
 * default animation. The first value that fails a check ends the whole parse with a warning and
 * null, so partly read data never gets out. Lookups by name hand out pointers into the stored
 * list, which hold as long as the data object lives.
 */
#include "engine/anim/ArmatureData.h"

#include "engine/anim/JsonReader.h"

#include <nlohmann/json.hpp>

namespace engine::anim {

using detail::at;
using io::refuseValue;

std::shared_ptr<const ArmatureData> ArmatureData::fromJson(const nlohmann::json& json,
                                                           const std::string& file, const std::string& name) {
    auto data = std::make_shared<ArmatureData>();
    data->name_ = name;
    try {
        detail::expectObject(json, "", {"defaultFadeTime", "defaultAnimation", "animations"});
        data->defaultFadeTime_ = detail::readFloat(json, "", "defaultFadeTime", 0.3f);
        if (data->defaultFadeTime_ < 0) refuseValue("defaultFadeTime", "must not be negative");
        const auto& list = detail::readArray(json, "", "animations");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string p = at("animations", i);
            detail::expectObject(list[i], p, {"name", "duration", "playTimes"});
            ArmatureAnimationData a;
            a.name = detail::requireName(list[i], p);
            // The result serves only as a yes or no here, since the push below may move the list.
            if (data->findAnimation(a.name))
                refuseValue(at(p, "name"), "duplicate animation '" + a.name + "'");
            // Asked for separately because the reader's fallback of 0 is a valid duration, and a
            // forgotten one would slip through.
            if (!list[i].contains("duration")) refuseValue(p, "'duration' is required");
            a.duration = detail::readFloat(list[i], p, "duration", 0);
            if (a.duration < 0) refuseValue(at(p, "duration"), "must not be negative");
            a.playTimes = detail::readInt(list[i], p, "playTimes", 1);
            // 0 is let through as a loop, while fadeIn reads a negative count as a request for
            // this very value.
            if (a.playTimes < 0) refuseValue(at(p, "playTimes"), "must not be negative");
            data->animations_.push_back(std::move(a));
        }
        data->defaultAnimation_ = detail::readString(json, "", "defaultAnimation", "");
        // Has to follow the loop, as the name must be among the animations read. An empty name is
        // accepted.
        if (!data->defaultAnimation_.empty() && !data->findAnimation(data->defaultAnimation_))
            refuseValue("defaultAnimation", "unknown animation '" + data->defaultAnimation_ + "'");
    } catch (const io::JsonError& e) {
        io::warnRefused("ArmatureData", file, e);
        return nullptr;
    }
    return data;
}

std::shared_ptr<const ArmatureData> ArmatureData::load(const std::string& name) {
    return detail::loadDataFile<ArmatureData>("ArmatureData", "armatures", name);
}

const ArmatureAnimationData* ArmatureData::findAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace engine::anim
