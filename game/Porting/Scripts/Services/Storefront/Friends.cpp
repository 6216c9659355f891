/*
 * Maps the name of each loaded scene to a status text and writes it to the log, while the
 * component is enabled. onEnable stores the subscription's token, which onDisable needs to remove
 * it; the remaining queries return fixed values.
 */
#include "game/Porting/Scripts/Services/Storefront/Friends.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER(Friends)

Friends::Friends()
    : sceneToRichPresenceDict{{"StartingScreen", ""},
                              {"MainMenu", "In main menu"},
                              {"Local1PlayerGame", "In local 1 player match"},
                              {"Local2PlayerGame", "In local 2 player match"},
                              {"Online2PlayerGame", "In online 2 player match"}} {}

void Friends::onEnable() {
    sceneLoaded_ = engine::SceneManager::sceneLoaded().add(
        [this](engine::Scene& s, engine::LoadSceneMode) { OnSceneLoaded(s); }, this);
}

void Friends::onDisable() { engine::SceneManager::sceneLoaded().remove(sceneLoaded_); }

void Friends::OnSceneLoaded(engine::Scene& scene) {
    // Uses find, so an unknown scene adds no entry to the map. "MainMenu" gives "In main menu"; an
    // unlisted name gives an empty status, just as "StartingScreen" does.
    const auto it = sceneToRichPresenceDict.find(scene.name());
    SetRichPresence("status", it == sceneToRichPresenceDict.end() ? std::string() : it->second);
}

void Friends::SetRichPresence(const std::string& key, const std::string& value) {
    engine::Log::info("Trying to set rich presence key " + key + " value " + value);
}

int Friends::GetFriendCount() {
    engine::Log::info("Trying to get friend list count");
    return 0;
}

std::string Friends::GetMyUsername(bool silent) {
    if (!silent) engine::Log::info("Looking up current user name...");
    return "";
}
