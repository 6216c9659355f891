#pragma once
// The ad gate of a level scene. A level change outside "2_Field" stops here: the ad-offer panel opens
// (the level runs on behind it), its button asks the ad service for a rewarded video, and whatever
// the outcome (watched, closed early, failed, unavailable, no service registered) the gate closes and
// resumes the one requester it holds. Only one level change results from a gate: the first requester
// remembered in the order exit, exit door, game controller is resumed and the others are forgotten.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {
class GameController;
class LevelChanger;
class LevelChangerDoor;
} // namespace Veskal

namespace Ads::Service {
class IAdsService;
} // namespace Ads::Service

namespace Porting {

class AdsManager : public engine::Component {
    ENGINE_COMPONENT(AdsManager, engine::Component)

    engine::Ref<engine::GameObject> panel;
    engine::Ref<Veskal::LevelChanger> levelChangeComponent;
    engine::Ref<Veskal::LevelChangerDoor> levelChangeDoor;
    engine::Ref<Veskal::GameController> gameController;
    std::string rewardedId = "LevelEnd";
    ENGINE_FIELDS(panel, rewardedId)

    // The scene's gate (null once it is destroyed).
    static AdsManager* Instance();

    // The service registered under IAdsService, read from the locator on every use; null when none is.
    static Ads::Service::IAdsService* AdsService();

    void awake() override;

    void OpenShowAdPanel(Veskal::LevelChanger* lc);
    void OpenShowAdPanel(Veskal::LevelChangerDoor* lc);
    void OpenShowAdPanel(Veskal::GameController* lc);
    // The panel's button: asks for a rewarded video and ends the gate on its result, whatever it is.
    void ShowRewardedAd();
    // Ends the gate: closes the panel and resumes the first remembered requester.
    void AdShowed();

    // The gate a level change of the active scene passes: null in "2_Field", which has none, and
    // (with one warning) in a scene that holds no AdsManager.
    static AdsManager* GateForActiveScene();

private:
    void open();
    static engine::Ref<AdsManager> instance_;
};

} // namespace Porting
