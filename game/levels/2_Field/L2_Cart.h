#pragma once
// The rail cart the boy pushes into the water to clear the way: using it walks him to the margin,
// where he takes hold; the stick then pushes or pulls it along its rail until an interact press lets
// go, or until the cart passes `limit` and sinks, taking the blocker with it. Nothing of it is saved.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {
class MultiAudioEventEmitter;
class PlayerController;
class RailFollower;
} // namespace Veskal

class L2_Cart : public Veskal::LevelObject, public Veskal::IInteractable {
    ENGINE_COMPONENT(L2_Cart, Veskal::LevelObject)

    // Where the boy stands to push; he is attached to it while pushing.
    engine::Ref<engine::Transform> leftMargin;
    engine::Ref<Veskal::RailFollower> rf;
    // The cart's picture: in front of the boy (object layer 11) while he pushes, behind him (12) after.
    engine::Ref<engine::GameObject> visual;
    // Shown when the cart sinks.
    engine::Ref<engine::GameObject> drown;
    // The cart sinks once its x passes this marker's x.
    engine::Ref<engine::Transform> limit;
    // The obstacle removed when the cart sinks.
    engine::Ref<engine::GameObject> blocker;
    // Played when the cart sinks.
    engine::Ref<Veskal::MultiAudioEventEmitter> sfxDrown;
    // The boy is pushing.
    bool inContact = false;
    engine::Ref<Veskal::PlayerController> pc;
    // The last pose was pushing.
    bool lasttimepush = true;
    // The boy stands left of the cart; he faces right when it is set.
    bool left = false;
    // Set at the first use.
    bool init = false;
    int layer = 0;
    bool ready = true;
    ENGINE_FIELDS(leftMargin, rf, visual, drown, limit, blocker, sfxDrown, layer, ready)

    void update() override;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    // Only the player takes hold: he is held, his lamp goes off and he walks to the margin.
    void InteractWith(Veskal::ICharacterController* charController) override;

private:
    // He has reached the margin: attached and posed, he pushes 0.2 s later.
    void Arrived();
    // One frame of the push.
    void Push(Veskal::PlayerController& boy);
    void Sink();
    // The picture goes behind the boy, he is handed back and the push ends.
    void LetGo();
};
