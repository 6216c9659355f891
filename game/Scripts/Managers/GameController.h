#pragma once
// Every change of scene: the level table, the entry points (new game, continue, next level, reload,
// a named scene) and the frame-stepped pipeline through the scene "Loading".

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"

#include <map>
#include <string>

namespace Veskal {

class GameController : public engine::Component {
    ENGINE_COMPONENT(GameController, engine::Component)

    std::map<int, std::string> _levels;
    engine::AsyncOperationPtr loadingScreen;
    engine::AsyncOperationPtr asyncScene;
    engine::AsyncOperationPtr asyncCharacter;
    int currentlevel = 0;
    bool loading = false;
    bool unloading = false;
    int stepcounter = 0;
    bool prepare = false;
    std::string currentscene;
    bool loadcheckpoint = false;
    bool newgame = false;
    bool save = false;
    bool firststart = true;
    engine::Ref<engine::Component> uic;

    // The table's index of the level a new game starts in.
    static constexpr int FirstLevel = 1;

    GameController();

    void awake() override;
    void update() override;

    // Requests a change to `scene`; "" reloads the current target from its checkpoint.
    void StartLoading(const std::string& scene);
    // Starts the first level; the game is at that level from here on, so a scene loaded in its place
    // (a test level outside the table) plays as the first level.
    void newGame();
    // The menu's continue entry: the level of "last", else the settings' highest level.
    void LoadLevel();
    void nextLevel(bool fromAdsManager);
    // While the target scene loads, its progress; otherwise 0.
    float LoadProgress() const;
    int getCurrentLevel() const { return currentlevel; }
    void Exit();

    void LSDone(engine::AsyncOperation& op);
    void charDone(engine::AsyncOperation& op);
    void charActuallyDone(engine::AsyncOperation& op);
    void scnDone(engine::AsyncOperation& op);
    void charunloaded(engine::AsyncOperation& op);

private:
    void loadLoadingScreen();
    bool duplicate_ = false;
};

} // namespace Veskal
