#pragma once
// The main menu's state: the intro video of the first visit of a run, the main panel with its music,
// the episode list, the settings panel with its controls and screen pages, the story video before a
// new game (paused by "Jump", skipped by "Pause" after its first 5 s), its replay over the menu, and
// the quit sequence. The buttons of the scene call the registered operations.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/render/VideoPlayer.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <functional>
#include <string>

class UserInputRx;

namespace Veskal {

class GreatInputModule;
class SoundManager;

class MenuManager : public engine::Component {
    ENGINE_COMPONENT(MenuManager, engine::Component)

    engine::Ref<GreatInputModule> InModule;
    engine::Ref<UserInputRx> rx;
    engine::Ref<SoundManager> sm;
    AudioEvent sound;
    AudioEvent sound2;
    AudioEvent menuMusicEvent;
    engine::Ref<engine::GameObject> soundPrompt;
    engine::Ref<engine::GameObject> settings;
    engine::Ref<engine::render::VideoPlayer> videoPlayer;
    engine::Ref<engine::GameObject> videoContainer;
    engine::Ref<engine::render::VideoPlayer> videoPlayer2;
    engine::Ref<engine::GameObject> videoContainer2;
    engine::Ref<engine::GameObject> menuMusic;
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> EpisodesButton;
    engine::Ref<engine::GameObject> EpisodesMenu;
    engine::Ref<engine::GameObject> Controlzz;
    engine::Ref<engine::GameObject> Screenzz;
    // No settings file existed when the menu started.
    bool first = true;
    // The story video plays: its pause and skip keys apply.
    bool playingVideo = false;
    // Ends the current story video: the new game's start, or the end of the replay.
    std::function<void(engine::render::VideoPlayer&)> videoEnd;
    engine::Ref<engine::GameObject> skip;
    // Game time before which the video keys are ignored.
    float startedIntroVideo = 0;
    ENGINE_FIELDS(rx, sm, sound, sound2, menuMusicEvent, soundPrompt, settings, videoPlayer, videoContainer,
                  videoPlayer2, videoContainer2, menuMusic, mainMenu, continueButton, EpisodesButton,
                  EpisodesMenu, Controlzz, Screenzz, skip)

    void awake() override;
    // Reads `first` before any other component of the scene has started (execution order), so no
    // settings file written during the menu's first frame turns a first start into a returning one.
    void start() override;
    void update() override;
    void onDestroy() override;

    void OpenSettings();
    void CloseSettings();
    void ShowMenu();
    void HideMenu();
    void SetVolume(float vol);
    void ToggleEpisodes();
    void NewGameButtonPressed();
    void StartIntroVideo();
    void ToggleIntroVideo();
    void openControls();
    void closeControls();
    void openScreen();
    void closeScreen();
    void StartScene(const std::string& scene);
    void LoadGame();
    void NewGame();
    void Exit();
    // The first-start prompt's closing call: hides the prompt, saves its choices and shows the menu.
    void ClosePrompt();
    // The on-screen skip button: ends the story video as "Pause" does, at any time.
    void SkipVideo();

    engine::Routine IntroSequence();
    engine::Routine QuitSequence();

private:
    void endOfIntro();
    void onIntroEnd(engine::render::VideoPlayer& player);
    void onStoryEnd(engine::render::VideoPlayer& player);
    void onReplayEnd(engine::render::VideoPlayer& player);
    // Lets `handler` end the player's video; a video that cannot play raises its end at once.
    void attachEnd(engine::render::VideoPlayer& player,
                   void (MenuManager::*handler)(engine::render::VideoPlayer&));
    void detachEnd(engine::render::VideoPlayer& player);
    void playStoryVideo();
    // Whether a video key applies now: no prompt and neither the main panel nor the settings shown.
    bool videoKeysFree() const;
    void startNewGame();
    float volume() const;

    void (MenuManager::*endHandler_)(engine::render::VideoPlayer&) = nullptr;
};

} // namespace Veskal
