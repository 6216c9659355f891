/*
 * Runs the menu scene from the opening video to the start of a game or the exit. start prepares
 * the players and sounds, then either plays the opening or goes directly to endOfIntro, which
 * shows the menu. Pages are objects switched on and off. A video ends through a handler on its
 * player's loop-point event; the story video's handler is also kept in videoEnd, so a key or
 * SkipVideo takes the same way out. Changes of level are handed to the GameController.
 */
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"

#include "engine/core/Application.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "game/Scripts/Input/UserInputRx.h"
#include "game/Scripts/LocalScripts/Menu/GreatInputModule.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"

namespace Veskal {

// Before every other component of the menu scene starts, so `first` is read before any can save.
ENGINE_REGISTER(MenuManager, -500)
ENGINE_METHODS(MenuManager, OpenSettings, CloseSettings, ShowMenu, HideMenu, SetVolume, ToggleEpisodes,
               NewGameButtonPressed, StartIntroVideo, ToggleIntroVideo, openControls, closeControls,
               openScreen, closeScreen, StartScene, LoadGame, NewGame, Exit, ClosePrompt, SkipVideo)

namespace {

using engine::render::VideoPlayer;

Settings* findSettings() { return engine::findObjectOfType<Settings>(); }

// Looked up afresh at each call, so no pointer is kept; callers must allow for null.
GameController* findController() {
    engine::GameObject* e = engine::findWithTag("Engine");
    return e ? e->getComponent<GameController>() : nullptr;
}

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.get()) g->setActive(shown);
}

// Reads the object's own flag, so a hidden parent does not change the answer; an empty slot counts
// as hidden.
bool shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* g = object.get();
    return g && g->activeSelf();
}

// The picture of a video container is its first child.
void setPictureShown(const engine::Ref<engine::GameObject>& container, bool visible) {
    engine::GameObject* g = container.get();
    if (!g || g->transform().childCount() == 0) return;
    g->transform().getChild(0)->gameObject().setActive(visible);
}

} // namespace

void MenuManager::awake() {
    InModule = engine::findObjectOfType<GreatInputModule>();
    sound.setOwner(*this);
    sound2.setOwner(*this);
    menuMusicEvent.setOwner(*this);
}

void MenuManager::start() {
    sound.Init();
    sound2.Init();
    // Played, paused and rewound at once, so that unPause in IntroSequence starts it from the
    // beginning.
    sound2.Play();
    sound2.Pause();
    sound2.setTime(0);
    menuMusicEvent.Init();

    Settings* sets = findSettings();
    // True without Settings or when LoadGData answers false. endOfIntro uses it to show the sound
    // prompt, NewGameButtonPressed to leave out the story video.
    first = !sets || !sets->LoadGData();

    if (VideoPlayer* v = videoPlayer.get()) {
        v->prepare();
        v->targetCameraAlpha = 0;
    }
    if (VideoPlayer* v = videoPlayer2.get()) v->prepare();

    GameController* gc = findController();
    // The opening needs a controller with firststart still set. The flag is cleared below, so a
    // later menu start with the same controller goes directly to the menu.
    if (!gc || !gc->firststart) {
        endOfIntro();
        return;
    }
    setPictureShown(videoContainer2, true);
    startRoutine(IntroSequence());
    gc->firststart = false;
}

engine::Routine MenuManager::IntroSequence() {
    co_await engine::wait::seconds(1);
    sound2.unPause();
    if (VideoPlayer* v = videoPlayer2.get()) {
        // The handler is attached before play, and the sound resumes in the same step, so picture
        // and sound begin together.
        attachEnd(*v, &MenuManager::onIntroEnd);
        v->play();
    }
    engine::render::Display::setCursorVisible(false);
    co_await engine::wait::seconds(1);
}

void MenuManager::onIntroEnd(VideoPlayer&) { endOfIntro(); }

// Reached from the video's end and also directly from start, when no handler is attached;
// detachEnd then removes nothing.
void MenuManager::endOfIntro() {
    if (VideoPlayer* v = videoPlayer2.get()) {
        detachEnd(*v);
        v->targetCameraAlpha = 0;
        v->stop();
    }
    engine::render::Display::setCursorVisible(true);
    sound2.Stop(false);
    setPictureShown(videoContainer2, false);

    menuMusicEvent.SetVolume(volume());
    ShowMenu();

    Settings* sets = findSettings();
    if (sets) sets->LoadGData();
    // Level 0 hides only the continue button and leaves the episodes button as it was; level 3
    // shows both.
    if (!sets || sets->level == 0) {
        setShown(continueButton, false);
    } else {
        setShown(continueButton, true);
        setShown(EpisodesButton, true);
    }
    // A first start asks for sound and languages before the menu is offered.
    if (first && soundPrompt) {
        setShown(mainMenu, false);
        setShown(soundPrompt, true);
    }
}

// videoEnd keeps its last handler after a video finishes, so playingVideo must be checked too.
// Unlike the keys in update, this call does not wait out the first seconds.
void MenuManager::SkipVideo() {
    VideoPlayer* v = videoPlayer.get();
    if (playingVideo && videoEnd && v) videoEnd(*v);
}

void MenuManager::ClosePrompt() {
    setShown(soundPrompt, false);
    CloseSettings();
}

void MenuManager::update() {
    if (!playingVideo || engine::Time::time() < startedIntroVideo) return;
    UserInputRx* keys = rx.get();
    if (!keys) return;
    if (videoKeysFree() && keys->GetButtonDown("Pause") && videoEnd) {
        if (VideoPlayer* v = videoPlayer.get()) videoEnd(*v);
    }
    // playingVideo is read again because the handler run for "Pause" clears it: with both keys
    // down in one frame, the finished video is not toggled.
    if (playingVideo && videoKeysFree() && keys->GetButtonDown("Jump")) ToggleIntroVideo();
}

// While one of these pages is shown, the keys do not control the video; NewGameButtonPressed
// therefore hides the menu first.
bool MenuManager::videoKeysFree() const {
    return !shown(soundPrompt) && !shown(mainMenu) && !shown(settings);
}

void MenuManager::onDestroy() { menuMusicEvent.Stop(false); }

void MenuManager::OpenSettings() {
    setShown(mainMenu, false);
    setShown(EpisodesMenu, false);
    setShown(settings, true);
}

// ShowMenu turns the main menu on, so openControls and openScreen must hide it again after calling
// this.
void MenuManager::CloseSettings() {
    if (Settings* sets = findSettings()) sets->SaveGData();
    ShowMenu();
    setShown(settings, false);
}

void MenuManager::ShowMenu() {
    menuMusicEvent.SetVolume(volume());
    // Music already playing is left alone, so returning from the settings does not restart it.
    if (!menuMusicEvent.IsPlaying()) menuMusicEvent.Play();
    setShown(menuMusic, true);
    setShown(mainMenu, true);
}

void MenuManager::HideMenu() {
    menuMusicEvent.Stop(false);
    setShown(menuMusic, false);
    setShown(mainMenu, false);
}

void MenuManager::SetVolume(float vol) { menuMusicEvent.SetVolume(vol); }

void MenuManager::ToggleEpisodes() { setShown(EpisodesMenu, !shown(EpisodesMenu)); }

void MenuManager::NewGameButtonPressed() {
    if (first) {
        startNewGame();
        return;
    }
    HideMenu();
    setShown(skip, true);
    // The same handler goes to videoEnd for an early end and to the player for the natural one.
    videoEnd = [this](VideoPlayer& v) { onStoryEnd(v); };
    playStoryVideo();
    if (VideoPlayer* v = videoPlayer.get()) {
        attachEnd(*v, &MenuManager::onStoryEnd);
        v->play();
    }
    setShown(EpisodesMenu, false);
}

void MenuManager::StartIntroVideo() {
    videoEnd = [this](VideoPlayer& v) { onReplayEnd(v); };
    playStoryVideo();
    if (VideoPlayer* v = videoPlayer.get()) {
        attachEnd(*v, &MenuManager::onReplayEnd);
        v->play();
    }
}

void MenuManager::playStoryVideo() {
    // Keys are ignored for the first five seconds: a video started at time 12 reacts to them from
    // 17.
    startedIntroVideo = engine::Time::time() + 5;
    playingVideo = true;
    if (VideoPlayer* v = videoPlayer.get()) v->targetCameraAlpha = 1;
    sound.Play();
    setPictureShown(videoContainer, true);
    engine::render::Display::setCursorVisible(false);
}

void MenuManager::onStoryEnd(VideoPlayer& player) {
    // A skip ends the video early: its own end must not start the game a second time.
    detachEnd(player);
    sound.Stop(false);
    playingVideo = false;
    startNewGame();
}

// Returns to the menu instead of starting a game, and leaves player and sound rewound and prepared
// for another replay.
void MenuManager::onReplayEnd(VideoPlayer& player) {
    engine::render::Display::setCursorVisible(true);
    playingVideo = false;
    detachEnd(player);
    player.targetCameraAlpha = 0;
    player.stop();
    sound.Stop(false);
    sound.Play();
    sound.Pause();
    sound.setTime(0);
    ShowMenu();
    setPictureShown(videoContainer, false);
    player.prepare();
}

// endHandler_ remembers a single handler for both players, so the previous one is removed from
// this player before the new one is stored.
void MenuManager::attachEnd(VideoPlayer& player, void (MenuManager::*handler)(VideoPlayer&)) {
    detachEnd(player);
    endHandler_ = handler;
    player.loopPointReached.add(this, handler);
}

void MenuManager::detachEnd(VideoPlayer& player) {
    if (endHandler_) player.loopPointReached.remove(this, endHandler_);
    endHandler_ = nullptr;
}

void MenuManager::ToggleIntroVideo() {
    VideoPlayer* v = videoPlayer.get();
    if (!v) return;
    // The player's state decides the direction and the sound follows it, which keeps the two in
    // step.
    if (v->isPlaying()) {
        v->pause();
        sound.Pause();
    } else {
        v->play();
        sound.unPause();
    }
}

void MenuManager::openControls() {
    CloseSettings();
    setShown(EpisodesMenu, false);
    setShown(mainMenu, false);
    setShown(Controlzz, true);
}

// Goes back to the settings page, from which the controls page was opened, not to the main menu.
void MenuManager::closeControls() {
    setShown(Controlzz, false);
    OpenSettings();
}

void MenuManager::openScreen() {
    CloseSettings();
    setShown(EpisodesMenu, false);
    setShown(mainMenu, false);
    setShown(Screenzz, true);
}

void MenuManager::closeScreen() {
    setShown(Screenzz, false);
    OpenSettings();
}

void MenuManager::StartScene(const std::string& scene) {
    if (GameController* gc = findController()) gc->StartLoading(scene);
}

void MenuManager::LoadGame() {
    if (GameController* gc = findController()) gc->LoadLevel();
}

void MenuManager::NewGame() {
    if (GameController* gc = findController()) gc->nextLevel(false);
}

void MenuManager::startNewGame() {
    if (GameController* gc = findController()) gc->newGame();
}

void MenuManager::Exit() { startRoutine(QuitSequence()); }

// The two sound steps run 0.1 seconds apart, and the program quits 0.1 seconds after the second.
// Time is stopped only after both waits.
engine::Routine MenuManager::QuitSequence() {
    if (SoundManager* s = sm.get()) s->Step1();
    co_await engine::wait::seconds(0.1f);
    if (SoundManager* s = sm.get()) s->Step2();
    co_await engine::wait::seconds(0.1f);
    engine::Time::setTimeScale(0);
    engine::Application::quit();
}

// Full volume, 1, when there is no Settings object.
float MenuManager::volume() const {
    const Settings* sets = findSettings();
    return sets ? sets->Volume() : 1.0f;
}

} // namespace Veskal
