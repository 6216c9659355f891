#pragma once
// An idle stand-in for a storefront's friends service: nothing in the game calls it. It logs what it
// is asked and answers with nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"

#include <map>
#include <string>

class Friends : public engine::Component {
    ENGINE_COMPONENT(Friends, engine::Component)

    // Scene name -> rich-presence status; none of these is a scene of this game.
    std::map<std::string, std::string> sceneToRichPresenceDict;

    Friends();

    void onEnable() override;
    void onDisable() override;
    void ListenersInit() {}
    void ListenersDispose() {}

    void SetRichPresence(const std::string& key, const std::string& value);
    int GetFriendCount();
    std::string GetMyUsername(bool silent);

private:
    void OnSceneLoaded(engine::Scene& scene);
    engine::EventToken sceneLoaded_;
};
