#pragma once
// The doors' test level "T_Doors" (fixtures/T_Doors.json): a locked door and its key with the door on
// the other side, an internal door, a teleport pair with a cooldown drop, a lever door, the fuse box
// with two fuses and a two by two panel, a checkpoint, and the lid with its two keys. Every other scene
// comes from data/scenes, so the boy is the real "Character", and the level is loaded by the game
// controller of "Boot" as the game loads it.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSceneSource.h"
#include "engine/data/SceneFile.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

#include <functional>
#include <memory>
#include <string>

namespace doortest {

constexpr int Fps = 90;

class DoorScenes final : public engine::SceneSource {
    struct Content final : engine::SceneContent {
        bool build(std::vector<engine::GameObject*>& roots) const override {
            engine::data::LoadResult r = engine::data::loadFile(
                std::string(TIMELAMP_SOURCE_DIR) + "/tests/game/Scripts/Doors/fixtures/T_Doors.json");
            if (!r.ok) engine::Log::error(r.error);
            roots = r.roots;
            return r.ok;
        }
    };
    bool exists(std::string_view name) const override { return name == "T_Doors" || files_.exists(name); }
    std::shared_ptr<const engine::SceneContent> read(std::string_view name) const override {
        if (name == "T_Doors") return std::make_shared<Content>();
        return files_.read(name);
    }
    int buildIndexOf(std::string_view name) const override { return files_.buildIndexOf(name); }

    engine::data::FileSceneSource files_;
};

class DoorLevel : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setTargetFrameRate(Fps);
        engine().scenes().setSource(std::make_unique<DoorScenes>());
        ASSERT_NE(engine::SceneManager::loadScene("Boot"), nullptr);
        gc = engine::findObjectOfType<Veskal::GameController>();
        ASSERT_NE(gc, nullptr);
        gc->StartLoading("T_Doors");
        ASSERT_TRUE(levelReady());
    }

    // The level is shown with the boy, its store initialised and a first checkpoint written.
    bool levelReady() {
        const bool ready = runUntil(
            [&] {
                engine::Scene* s = engine::SceneManager::activeScene();
                return s && s->name() == "T_Doors" && engine::SceneManager::isLoaded("Character") &&
                       !gc->prepare && !gc->loadcheckpoint &&
                       engine::io::exists(engine::io::join(engine::io::persistentDataPath(), "T_Doors_a"));
            },
            10);
        boy = engine::findObjectOfType<Veskal::PlayerController>();
        gm = engine::findObjectOfType<Veskal::GameManager>();
        frames(5);
        return ready && boy && gm;
    }

    bool runUntil(const std::function<bool()>& condition, float seconds) {
        return stepUntil(condition, static_cast<int>(seconds * Fps));
    }
    // Puts the boy there and lets him land, so the triggers have reported him.
    void place(float x) {
        boy->SetPosition({x, 1.8f, 0});
        frames(15);
    }
    // A tap of the touch interact button.
    void tap() {
        boy->inputManager->TapThisFrame(&Veskal::InputManager::isInteracting);
        frames(1);
    }
    Veskal::CollectableManager& hand() { return *boy->collectableManager; }
    engine::GameObject* object(const std::string& name) { return engine::find(name, true); }
    template <class T>
    T* on(const std::string& name) {
        engine::GameObject* g = object(name);
        return g ? g->getComponent<T>() : nullptr;
    }
    // The boy walks up to the item and picks it up.
    bool pickUp(const std::string& name) {
        engine::GameObject* item = object(name);
        if (!item) return false;
        place(item->transform().position().x + 0.3f);
        tap();
        return runUntil([&] { return hand().Item() == item; }, 2);
    }
    // The global sound of that name is playing.
    bool sounding(const std::string& name) {
        Veskal::SoundManager* sm = engine::findObjectOfType<Veskal::SoundManager>();
        if (!sm) return false;
        for (Veskal::SoundManager::Row& row : sm->globalSounds)
            if (row.name == name && row.audioEvent.IsPlaying()) return true;
        return false;
    }
    float boyX() const { return boy->Position().x; }

    Veskal::GameController* gc = nullptr;
    Veskal::PlayerController* boy = nullptr;
    Veskal::GameManager* gm = nullptr;
};

} // namespace doortest
