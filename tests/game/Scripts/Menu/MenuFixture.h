#pragma once
// What the menu tests share: the real menu scene reached as the program reaches it, a stored settings
// file, key taps and the shown test.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/LocalScripts/Menu/MenuManager.h"

#include <functional>
#include <string>

namespace menutest {

class MenuTest : public testsupport::EngineTest {
protected:
    // The settings file of a returning player whose highest level reached is `level`.
    static void storeLevel(int level) {
        engine::io::writeTextAtomic(
            engine::io::join(engine::io::persistentDataPath(), "data.json"),
            R"({"Width":1280,"Height":720,"Fullscreen":false,"level":)" + std::to_string(level) +
                R"(,"volume":1.0,"lang":0,"sublang":-1,"menulang":0,"gamepad":true})");
    }
    // Boots as the program does and runs until the menu shows what `shows` looks for.
    Veskal::MenuManager& bootUntil(const std::function<bool(Veskal::MenuManager&)>& shows) {
        EXPECT_TRUE(engine::SceneManager::loadScene("Boot"));
        EXPECT_TRUE(runUntil([&] {
            Veskal::MenuManager* m = engine::findObjectOfType<Veskal::MenuManager>();
            return m && shows(*m);
        }));
        return *engine::findObjectOfType<Veskal::MenuManager>();
    }
    bool runUntil(const std::function<bool()>& done, int limit = 1500) { return stepUntil(done, limit); }
    // A key pressed for one frame and released the next.
    void tap(engine::input::KeyCode key) {
        engine::input::InputSystem::current()->push(engine::input::InputEvent::keyDown(key));
        engine().step();
        engine::input::InputSystem::current()->push(engine::input::InputEvent::keyUp(key));
        engine().step();
    }
    static bool shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
};

} // namespace menutest
