#pragma once
// The teddy bear the boy may squeeze: nine squeaks at most, each with its own "TEDDYBEAR" value 0 to 8,
// none while a sound of the bear plays; after the first squeak has ended the boy makes his remark.

#include "engine/core/Reflect.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

class L2_bear : public Veskal::LevelObject, public Veskal::IInteractable {
    ENGINE_COMPONENT(L2_bear, Veskal::LevelObject)

    int layer = 5;
    bool ready = true;
    // The squeak, with the parameter "TEDDYBEAR".
    Veskal::AudioEvent bear;
    // The boy's remark.
    Veskal::AudioEvent dammit;
    // Squeezes so far.
    int count = 0;
    // The remark is due once the squeak ends.
    bool doLater = false;
    ENGINE_FIELDS(layer, ready, bear, dammit)

    void awake() override;
    // Prepares both sounds at the bear's position.
    void Init() override;
    void update() override;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    void InteractWith(Veskal::ICharacterController* charController) override;

private:
    static constexpr int MaxSqueezes = 9;
};
