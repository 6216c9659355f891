#pragma once
// The ad gate of a level scene. Until the ad service exists, a request ends as an unavailable ad
// does: the requester is called back at once.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {
class GameController;
class LevelChanger;
class LevelChangerDoor;
} // namespace Veskal

namespace Ads {

class AdsManager : public engine::Component {
    ENGINE_COMPONENT(AdsManager, engine::Component)

    engine::Ref<engine::GameObject> panel;
    engine::Ref<Veskal::LevelChanger> levelChangeComponent;
    engine::Ref<Veskal::LevelChangerDoor> levelChangeDoor;
    engine::Ref<Veskal::GameController> gameController;
    ENGINE_FIELDS(panel)

    void OpenShowAdPanel(Veskal::LevelChanger* lc);
    void OpenShowAdPanel(Veskal::LevelChangerDoor* lc);
    void OpenShowAdPanel(Veskal::GameController* lc);
    // The gate a level change of the active scene passes: null in "2_Field", which has none, and
    // (with one warning) in a scene that holds no AdsManager.
    static AdsManager* GateForActiveScene();
    // Ends the gate and resumes every remembered requester: exit, door, then game controller.
    void AdShowed();

private:
    void open();
};

} // namespace Ads
