/*
 * Answers each query with false, an empty string or zero after logging its key, so no answer
 * depends on the key.
 */
#include "game/Porting/Scripts/Services/Storefront/StatsAndAchievements.h"

#include "engine/core/Log.h"

ENGINE_REGISTER(StatsAndAchievements)

bool StatsAndAchievements::GetAchievement(const std::string& apiKey) {
    engine::Log::info("Trying to get achievement status for " + apiKey);
    return false;
}

std::string StatsAndAchievements::GetAchievementName(const std::string& apiKey) {
    engine::Log::info("Trying to get achievement name " + apiKey);
    return "";
}

float StatsAndAchievements::GetStatFloat(const std::string& apiKey) {
    engine::Log::info("Getting stat " + apiKey);
    return 0;
}

// Logs the same text as GetStatFloat, so the log does not tell which type was asked for.
int StatsAndAchievements::GetStatInt(const std::string& apiKey) {
    engine::Log::info("Getting stat " + apiKey);
    return 0;
}
