#pragma once
// A tutorial hint sprite that fades out with the boy's distance (fully visible at him, gone from 10
// units on) and shows the gamepad or the keyboard picture by the input in use, checked once a second.
// It runs only while visible on screen.

#include "engine/core/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

class Helper : public LevelObject {
    ENGINE_COMPONENT(Helper, LevelObject)

    // Level data: no fading.
    bool dontpls = false;
    // The gamepad and keyboard pictures (sprite names).
    engine::AssetName gp;
    engine::AssetName kb;
    ENGINE_FIELDS(dontpls, gp, kb)

    bool animate = true;
    int delay = 0;
    engine::Ref<PlayerController> pc;
    engine::Ref<engine::render::SpriteRenderer> spr;
    engine::Ref<InputManager> ip;
    // Game time of the next picture check.
    float time = 0;

    // Finds the player, his input manager and the own sprite renderer; turns the fading on.
    void Init() override;
    void update() override;
    void onBecameVisible() override { setEnabled(true); }
    void onBecameInvisible() override { setEnabled(false); }

    // Alpha for a boy `distance` units away.
    static float AlphaAt(float distance);

protected:
    // Whether the picture follows the input in use.
    virtual bool SwitchesSprites() const { return true; }

private:
    // What Init finds, looked up again while missing, so that a hint no store has initialised works.
    void Take();
};

} // namespace Veskal
