#pragma once
// The level's opening: the boy arrives held, unseen and without his lamp or hand while the intro's
// figure of him and its two skeletons play and the intro dialogue runs; the end of `mf` hands him back.
// The intro always ends: when `mf` is not playing once the dialogue has been asked to play (a reload
// finds it already played), it ends at once.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

namespace engine::anim {
class SkeletonAnimation;
}
namespace Veskal {
class MultiAudioEventEmitter;
class PlayerController;
} // namespace Veskal

class L2_Start : public Veskal::LevelObject {
    ENGINE_COMPONENT(L2_Start, Veskal::LevelObject)

    // The dialogue whose end closes the intro.
    engine::Ref<Veskal::MultiAudioEventEmitter> mf;
    // The intro's skeletons: "animation" plays once on the first, "out2" on the second.
    engine::Ref<engine::anim::SkeletonAnimation> _shuttle;
    engine::Ref<engine::anim::SkeletonAnimation> _chartle;
    // The intro dialogue that is started.
    engine::Ref<Veskal::MultiAudioEventEmitter> blabla;
    // The figure of the boy shown during the intro.
    engine::Ref<engine::GameObject> character;
    // The player, found by tag at Init.
    engine::Ref<Veskal::PlayerController> pc;
    ENGINE_FIELDS(mf, _shuttle, _chartle, blabla, character)

    // Takes the boy over, starts the skeletons, and plays the dialogue 0.02 s of game time later.
    void Init() override;
    // The end of the intro: the figure goes, the boy shows again (no lamp, hand back) and is freed.
    void stopped();

private:
    void PlayDialogue();
    bool listening_ = false;
};
