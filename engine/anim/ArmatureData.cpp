#include "engine/anim/ArmatureData.h"

#include "engine/anim/JsonReader.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace engine::anim {

using detail::at;
using detail::fail;

std::shared_ptr<const ArmatureData> ArmatureData::fromJson(const nlohmann::json& json, const std::string& file,
                                                           const std::string& name) {
    auto data = std::make_shared<ArmatureData>();
    data->name_ = name;
    try {
        detail::expectObject(json, "", {"defaultFadeTime", "defaultAnimation", "animations"});
        data->defaultFadeTime_ = detail::readFloat(json, "", "defaultFadeTime", 0.3f);
        if (data->defaultFadeTime_ < 0) fail("defaultFadeTime", "must not be negative");
        const auto& list = detail::readArray(json, "", "animations");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string p = at("animations", i);
            detail::expectObject(list[i], p, {"name", "duration", "playTimes"});
            ArmatureAnimationData a;
            a.name = detail::requireName(list[i], p);
            if (data->findAnimation(a.name)) fail(at(p, "name"), "duplicate animation '" + a.name + "'");
            if (!list[i].contains("duration")) fail(p, "'duration' is required");
            a.duration = detail::readFloat(list[i], p, "duration", 0);
            if (a.duration < 0) fail(at(p, "duration"), "must not be negative");
            a.playTimes = detail::readInt(list[i], p, "playTimes", 1);
            if (a.playTimes < 0) fail(at(p, "playTimes"), "must not be negative");
            data->animations_.push_back(std::move(a));
        }
        data->defaultAnimation_ = detail::readString(json, "", "defaultAnimation", "");
        if (!data->defaultAnimation_.empty() && !data->findAnimation(data->defaultAnimation_))
            fail("defaultAnimation", "unknown animation '" + data->defaultAnimation_ + "'");
    } catch (const detail::LoadError& e) {
        Log::warning("[ArmatureData] " + file + ": " + (e.place.empty() ? "top level" : e.place) + ": " + e.message);
        return nullptr;
    }
    return data;
}

std::shared_ptr<const ArmatureData> ArmatureData::load(const std::string& name) {
    std::string file;
    const nlohmann::json json = detail::readDataFile("ArmatureData", "armatures", name, file);
    if (json.is_null()) return nullptr;
    return fromJson(json, file, name);
}

const ArmatureAnimationData* ArmatureData::findAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace engine::anim
