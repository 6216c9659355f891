/*
 * Takes keys one at a time and, once enough are in, hands each use on to the fuse box behind it.
 * InteractWith picks one of three paths: forward to the box, insert a held key, or show the
 * close-up. After forwarding, the lid stays not ready until update sees the box ready again; the
 * close-up instead ends through freeme, which restores readiness after a delay. The event
 * registration is held only while the boy is, and the spoken lines are guarded by flags that Load
 * also sets.
 */
#include "game/world/MiniGameBlockerStreet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/world/MiniGame.h"

#include <memory>

namespace Veskal {

ENGINE_REGISTER(MiniGameBlockerStreet)

void MiniGameBlockerStreet::Init() {
    engine::Scene* s = gameObject().scene();
    // The suffix differs from the fuse box's, so the two records stay apart within one scene.
    filePath = AppSettings::Key((s ? s->name() : std::string()) + "_krishka_.json");
}

void MiniGameBlockerStreet::Save() {
    CheckpointParams p;
    p.done = keysEaten == keysNeeded;
    p.keysEaten = keysEaten;
    WriteRecord(filePath, p);
}

void MiniGameBlockerStreet::Load() {
    CheckpointParams p;
    if (!ReadRecord(filePath, p)) return;
    // A finished lid takes the current keysNeeded, not the saved count, and both flags are set so
    // that its lines aren't spoken again. A count of -1 leaves keysEaten alone.
    if (p.done) {
        keysEaten = keysNeeded;
        onnokey = true;
        on2k = true;
    } else if (p.keysEaten >= 0) {
        keysEaten = p.keysEaten;
        if (keysEaten > 0) onnokey = true;
    }
    if (engine::GameObject* v = viskey.get(); v && keysEaten > 0 && keysNeeded > 0) v->setActive(true);
}

void MiniGameBlockerStreet::ListenForReturn(bool listen) {
    GameManager* gm = pc ? pc->gameManager.get() : nullptr;
    if (!gm || listen == listening_) return;
    if (listen)
        gm->onTPBack.add(this, &MiniGameBlockerStreet::freeme);
    else
        gm->onTPBack.remove(this, &MiniGameBlockerStreet::freeme);
    listening_ = listen;
}

void MiniGameBlockerStreet::Hold(PlayerController& boy) {
    MiniGame::HoldBoy(boy);
    ListenForReturn(true);
}

void MiniGameBlockerStreet::InteractWith(ICharacterController* character) {
    if (!pc) pc = DoorUse::Player(character);
    PlayerController* boy = pc.get();
    if (!boy) return;
    // With keysNeeded 0 this holds from the first use, and the lid only forwards.
    if (AllIn()) {
        ready = false;
        MultiAudioEventEmitter* line = on2keys.get();
        if (keysEaten == keysNeeded && !on2k && line) {
            line->Play();
            on2k = true;
        }
        MiniGame* box = mg.get();
        // The follow-up line is chained only for a box without fuses and a boy without one in
        // hand, when he still has to go and find some.
        if (box && box->fusesEaten <= 0 && !DoorUse::HoldsKey(*boy, "fuse") && line) {
            engine::Ref<MultiAudioEventEmitter> next = onMiniGame;
            // The handler needs its own token to unregister, but add returns that token only after
            // the handler is built. Shared storage, filled in afterwards, bridges the gap. The
            // handler removes itself before playing, so it runs once.
            auto token = std::make_shared<engine::EventToken>();
            engine::Ref<MultiAudioEventEmitter> chained = line;
            *token = line->onStoppedPlaying.add([next, token, chained] {
                if (MultiAudioEventEmitter* c = chained.get()) c->onStoppedPlaying.remove(*token);
                if (MultiAudioEventEmitter* n = next.get()) n->Play();
            });
        }
        if (box) box->InteractWith(character);
        return;
    }
    if (DoorUse::HoldsKey(*boy, "fusekey")) {
        Hold(*boy);
        ++keysEaten;
        if (engine::GameObject* v = viskey.get()) v->setActive(true);
        engine::Ref<engine::GameObject> inserted = boy->collectableManager->Item();
        Coroutines::DoAfterTime(this, 0.6f, [this, inserted] {
            PlayerController* b = pc.get();
            DoorUse::ConsumeIfHeld(b, inserted.get());
            // Only a use that leaves all keys in asks for a save: with two needed, the first key
            // doesn't and the second does. The key is consumed before that, so the save comes
            // after it has left the boy's hand.
            if (AllIn()) {
                engine::GameObject* g = engine::findWithTag("LevelController");
                if (LevelController* lc = g ? g->getComponent<LevelController>() : nullptr) lc->Save();
            }
            ListenForReturn(false);
            if (b) b->SetFree();
        });
        return;
    }
    // The flag keeps this line to the first keyless use; a checkpoint restored with a key already
    // in sets it too.
    if (keysEaten == 0 && !onnokey) {
        if (MultiAudioEventEmitter* l = onDoorNoKey.get()) l->Play();
        onnokey = true;
    }
    Hold(*boy);
    ready = false;
    Coroutines::DoAfterTime(this, 0.5f, [this] {
        incontact = true;
        // The press that opened the close-up may still be held. Marking it as handled means it
        // must be released before a new press can close the view.
        muteInput = true;
        if (engine::Transform* panel = UI.get()) panel->setPosition(transform().position());
    });
}

void MiniGameBlockerStreet::update() {
    // This comes before the incontact test because the close-up isn't open while the box is in
    // use. While keys are still lacking, readiness comes back through freeme instead.
    if (!ready && mg && mg->Ready() && AllIn()) ready = true;
    if (!incontact) return;
    InputManager* input = pc ? pc->inputManager.get() : nullptr;
    if (!input || !input->Submit()) {
        muteInput = false;
        return;
    }
    if (muteInput) return;
    muteInput = true;
    freeme();
}

// Reached from a key press and from the return event alike. The boy is free at once, but the lid
// can be used again only half a second later.
void MiniGameBlockerStreet::freeme() {
    ListenForReturn(false);
    if (PlayerController* b = pc.get()) b->SetFree();
    incontact = false;
    if (engine::Transform* panel = UI.get(); panel && hidePos) panel->setPosition(hidePos->position());
    Coroutines::DoAfterTime(this, 0.5f, [this] { ready = true; });
}

// Drops the registration so that the event can't reach a destroyed lid.
void MiniGameBlockerStreet::onDestroy() { ListenForReturn(false); }

} // namespace Veskal
