#pragma once
// The lamp's glow: shows whether a time jump is possible and, in the past, blinks harder as the stay
// runs out. Only the glow's opacity changes; its colour stays.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Scripts/Other/Lerper.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace engine::render {
class MeshRenderer;
class SpriteRenderer;
} // namespace engine::render
namespace Veskal {
class GameManager;
class PlayerController;
class SkeletonFollower;
} // namespace Veskal

class Lamp_Indicator : public engine::Component {
    ENGINE_COMPONENT(Lamp_Indicator, engine::Component)

    engine::Ref<Veskal::GameManager> gm;
    // The glow.
    engine::Ref<engine::render::SpriteRenderer> spr;
    // The front skeleton's renderer: the glow shows only while a camera sees it.
    engine::Ref<engine::render::MeshRenderer> skel;
    engine::Ref<Veskal::PlayerController> pc;
    // Its track 0 tells whether the boy holds the lamp ("nolamp" animations do not).
    engine::Ref<engine::anim::SkeletonAnimation> skelanim;
    engine::Ref<Veskal::SkeletonFollower> sanim;
    // The 0.5 s ramp of the glow.
    Veskal::Lerper lrp{0, 0.5f};
    ENGINE_FIELDS(gm, spr, skel, pc, skelanim, sanim)

    // Becomes the one listener of sanim's visibility changes.
    void start() override;
    void update() override;

    // Hidden: the glow goes transparent at once.
    void OnVisChange(bool visible);

    // The blink's strength, 0..1, with `left` seconds left of a stay of `stay` seconds: rises as
    // ((stay - left) / (stay - 1))^4 toward the last second; a stay of 1 s or less is all last second.
    static float BlinkStrength(float stay, float left);

private:
    // The opacity of this frame, before the animation on track 0 is looked at.
    float Opacity(float current);
    void SetOpacity(float a);
};
