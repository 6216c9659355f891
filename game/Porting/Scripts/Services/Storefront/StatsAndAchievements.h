#pragma once
// An idle stand-in for a storefront's achievements and statistics: nothing in the game calls it. The
// queries log and answer with nothing; the changes do nothing.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

class StatsAndAchievements : public engine::Component {
    ENGINE_COMPONENT(StatsAndAchievements, engine::Component)

    void ListenersInit() {}
    void ListenersDispose() {}

    bool GetAchievement(const std::string& apiKey);
    std::string GetAchievementName(const std::string& apiKey);
    float GetStatFloat(const std::string& apiKey);
    int GetStatInt(const std::string& apiKey);
    void SetAchievement(const std::string&) {}
    void SetStatFloat(const std::string&, float) {}
    void SetStatInt(const std::string&, int) {}
    void RequestUserStatsAndAchievements() {}
    void ResetStatsAndAchievements() {}
};
