/*
 * A use plays the boy's gesture, then either opens the door or voices the refusal. Both
 * InteractWith and forceOpen end in Open, which releases the animation that start has set up and
 * frozen. `open` turns further uses away, while `ready` is what the door reports to others.
 */
#include "game/Scripts/Doors/Door_Internal.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(Door_Internal)

void Door_Internal::start() {
    if (!skelAnim)
        if (engine::Transform* visual = transform().findChild("Visual"))
            skelAnim = visual->getComponent<engine::anim::SkeletonAnimation>();
    engine::anim::SkeletonAnimation* sa = skelAnim.get();
    if (!sa || !sa->state()) return;
    // Time scale 0 holds the track at its beginning; Open later sets it to 1 on the same track 0,
    // so the animation must be set here first.
    if (engine::anim::TrackEntry* e = sa->state()->setAnimation(0, AnimName, false)) e->timeScale = 0;
    // Shows the closed pose at once.
    sa->applyNow();
}

void Door_Internal::Init() {
    if (useSound) _sfx.Init(transform().position());
}

void Door_Internal::InteractWith(ICharacterController* character) {
    PlayerController* boy = DoorUse::Player(character);
    if (!boy || open) return;
    boy->SetSlave(nullptr);
    boy->interacts = false;
    boy->SetAnim("pick_table", 1, "idle", nullptr);
    // The delayed call runs a second later, so it holds a reference it can test instead of the
    // bare pointer.
    engine::Ref<PlayerController> b = boy;
    Coroutines::DoAfterTime(this, 1, [b] {
        if (!b) return;
        b->SetFree();
        b->interacts = true;
    });
    // Computed once, before the key name is cleared, and used for both the opening and the damaged
    // answer.
    const bool passed = canBeOpened && DoorUse::KeyPasses(*boy, keyName);
    if (passed && !isDamaged) {
        if (playOpenSound) {
            if (useSound)
                _sfx.Play();
            else
                DoorUse::Play(soundManager, "door_open");
        }
        if (!keyName.empty()) {
            keyName.clear();
            if (CollectableManager* hand = boy->collectableManager.get()) hand->DeleteItem();
        }
        // With this flag `ready` stays true for 3.2 s more, but Open sets `open` right away, so a
        // second use in that time does nothing.
        if (fag)
            Coroutines::DoAfterTime(this, 3.2f, [this] { ready = false; });
        else
            ready = false;
        Open();
        return;
    }
    if (passed) {
        DoorUse::Play(soundManager, "this_door_is_damaged");
        DoorUse::Play(soundManager, "door_damaged");
        return;
    }
    if (canBeOpened) DoorUse::Play(soundManager, "i_need_a_key");
    if (playOpenSound && !fag) DoorUse::Play(soundManager, "door_locked");
}

void Door_Internal::forceOpen() {
    ready = false;
    Open();
    // A local reference makes each call look the sound manager up anew and leaves the door's own
    // one untouched.
    engine::Ref<SoundManager> fresh;
    DoorUse::Play(fresh, "door_open");
}

void Door_Internal::Open() {
    if (engine::anim::SkeletonAnimation* sa = skelAnim.get(); sa && sa->state())
        if (engine::anim::TrackEntry* e = sa->state()->current(0)) e->timeScale = 1;
    open = true;
    if (engine::Transform* b = blocker.get()) b->gameObject().setActive(false);
}

} // namespace Veskal
