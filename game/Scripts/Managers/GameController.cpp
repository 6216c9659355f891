/*
 * Carries the game from one scene to another while its own object survives the loads. A request
 * records the target in currentscene and raises prepare; update() then spends eleven frames on the
 * sound steps, unloads "Character" if it is there and loads "Loading". From then on completion
 * callbacks lead: LSDone() starts the target with activation held, update() releases it,
 * charDone() adds "Character" and charActuallyDone() hands over to the LevelController. The flags
 * loadcheckpoint and save are carried along and take effect in that last step.
 */
#include "game/Scripts/Managers/GameController.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Text.h"
#include "engine/data/PlainJson.h"
#include "game/Porting/Scripts/Services/Ads/AdsManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/AppSettings.h"

namespace Veskal {

ENGINE_REGISTER(GameController)

namespace {

// Scenes that get no additive "Character" scene. The match is exact in case, unlike the level
// lookup in LSDone().
bool isClosingScene(const std::string& s) {
    return s == "Menu" || s == "EndScene" || s == "EndScene_credits";
}

} // namespace

// The keys must run from 0 without a gap: LoadLevel() and nextLevel() check an index against
// size() and then use operator[], which would insert an empty name for a missing key, and
// StartLoading() takes an empty name as a checkpoint reload.
GameController::GameController()
    : _levels{{0, "Menu"},          {1, "2_Field"},          {2, "3_Buzz"},    {3, "4_Tube"},
              {4, "5_Fest"},        {5, "6_Clinic"},         {6, "7_Rooftop"}, {7, "8_Bank"},
              {8, "9_Flat"},        {9, "10_Greenhouse"},    {10, "11_Zoo"},   {11, "12_Street"},
              {12, "13_Undercity"}, {13, "14_MilitaryBase"}, {14, "15_CSC"}} {}

void GameController::awake() {
    if (engine::findGameObjectsWithTag(gameObject().tag()).size() > 1) {
        // The flag keeps update() idle should it still run before the object is gone.
        duplicate_ = true;
        engine::destroy(gameObject());
        return;
    }
    engine::SceneManager::keepAcrossLoads(gameObject());
    AppSettings::MakeFolders();
}

void GameController::StartLoading(const std::string& scene) {
    if (scene.empty())
        loadcheckpoint = true;
    else
        currentscene = scene;
    stepcounter = 0;
    prepare = true;
}

void GameController::newGame() {
    newgame = true;
    currentlevel = FirstLevel;
    StartLoading(_levels[FirstLevel]);
}

void GameController::LoadLevel() {
    const int size = static_cast<int>(_levels.size());
    int index = -1;
    auto text = LevelController::ReadLastText();
    LevelLastCheckpointStruct last;
    if (text && engine::data::fromJson(*text, last) && last.n >= 0 && last.n < size) index = last.n;
    if (index < 0) {
        Settings* settings = engine::findObjectOfType<Settings>();
        int recorded = settings ? settings->level : -1;
        if (recorded < 0 || recorded >= size) {
            engine::Log::warning(
                "[GameController] no level to continue: \"last\" and the settings name none.");
            return;
        }
        index = recorded;
    }
    // The fields are set here because StartLoading() with a name would not ask for the checkpoint.
    loadcheckpoint = true;
    currentscene = _levels[index];
    stepcounter = 0;
    prepare = true;
}

void GameController::update() {
    if (duplicate_) return;
    // Activation was held back in LSDone(); clearing loading makes the release happen once and
    // puts LoadProgress() back to 0.
    if (loading && asyncScene && asyncScene->progress() > 0.88f) {
        asyncScene->setAllowSceneActivation(true);
        loading = false;
    }
    if (prepare) {
        SoundManager* sm = engine::findObjectOfType<SoundManager>();
        if (stepcounter == 1 && sm) sm->Step1();
        if (stepcounter == 5 && sm) sm->Step2();
        ++stepcounter;
        // The counter goes from 0 to 11, so ten frames end here and the eleventh goes on. Step1()
        // is called in the second frame and Step2() in the sixth.
        if (stepcounter < 11) return;
        prepare = false;
        stepcounter = 0;
        if (engine::SceneManager::isLoaded("Character")) {
            engine::SceneManager::unloadSceneAsync("Character");
            unloading = true;
            return;
        }
    } else if (unloading) {
        if (engine::SceneManager::isLoaded("Character")) return;
        // Counting starts only when "Character" is gone, and then takes another eleven frames.
        ++stepcounter;
        if (stepcounter < 11) return;
        unloading = false;
        stepcounter = 0;
    } else {
        return;
    }
    loadLoadingScreen();
}

void GameController::loadLoadingScreen() {
    loadingScreen = engine::SceneManager::loadSceneAsync("Loading");
    if (loadingScreen) loadingScreen->completed.add(this, &GameController::LSDone);
}

void GameController::charunloaded(engine::AsyncOperation&) { loadLoadingScreen(); }

void GameController::LSDone(engine::AsyncOperation& op) {
    op.completed.remove(this, &GameController::LSDone);
    asyncScene = engine::SceneManager::loadSceneAsync(currentscene);
    if (!asyncScene) return;
    asyncScene->setAllowSceneActivation(false);
    loading = true;
    if (isClosingScene(currentscene))
        asyncScene->completed.add(this, &GameController::scnDone);
    else
        asyncScene->completed.add(this, &GameController::charDone);
    // A scene outside the table, such as "EndScene", leaves currentlevel as the caller set it.
    for (const auto& [index, name] : _levels)
        if (engine::text::equalsIgnoreCase(name, currentscene)) {
            currentlevel = index;
            break;
        }
}

void GameController::scnDone(engine::AsyncOperation& op) {
    op.completed.remove(this, &GameController::scnDone);
}

void GameController::charDone(engine::AsyncOperation&) {
    asyncCharacter = engine::SceneManager::loadSceneAsync("Character", engine::LoadSceneMode::Additive);
    if (asyncCharacter) asyncCharacter->completed.add(this, &GameController::charActuallyDone);
}

void GameController::charActuallyDone(engine::AsyncOperation& op) {
    op.completed.remove(this, &GameController::charActuallyDone);
    engine::GameObject* lcObject = engine::findWithTag("LevelController");
    LevelController* lc = lcObject ? lcObject->getComponent<LevelController>() : nullptr;
    if (!lc) return;
    lc->Init(loadcheckpoint);
    // Only a fresh start saves here. The level raised by nextLevel() is passed on to SaveGData()
    // at this point, after the new level has been initialised.
    if (!loadcheckpoint) {
        lc->Save();
        if (save) {
            if (Settings* settings = engine::findObjectOfType<Settings>()) {
                settings->level = currentlevel;
                settings->SaveGData();
            }
            save = false;
        }
    }
    loadcheckpoint = false;
}

void GameController::nextLevel(bool fromAdsManager) {
    if (!fromAdsManager) {
        // With a gate for the active scene nothing advances yet: the panel gets this controller,
        // and a call with true goes past the gate.
        if (Porting::AdsManager* ads = Porting::AdsManager::GateForActiveScene()) {
            ads->OpenShowAdPanel(this);
            return;
        }
    }
    engine::Log::info("Fine");
    ++currentlevel;
    if (currentlevel < static_cast<int>(_levels.size())) {
        StartLoading(_levels[currentlevel]);
        Settings* settings = engine::findObjectOfType<Settings>();
        // The recorded level normally only rises: with 9 recorded, replaying level 3 leaves 9 when
        // currentlevel becomes 4. After newGame() the first advance overwrites it, so 9 becomes 2.
        if (settings && (settings->level < currentlevel || newgame)) {
            settings->level = currentlevel;
            save = true;
        }
        newgame = false;
    } else {
        StartLoading("EndScene");
    }
}

float GameController::LoadProgress() const { return loading && asyncScene ? asyncScene->progress() : 0.0f; }

void GameController::Exit() { engine::Application::quit(); }

} // namespace Veskal
