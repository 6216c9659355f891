/*
 * Counts inserted fuses and tests a grid of tiles, powering the box when both are right.
 * InteractWith either takes a held fuse or opens the panel after a delay, and update then handles
 * the panel's controls. Both lead to CheckCompletion, which powers the box when the count equals
 * the need and then raises the count one past it, so the saved number alone marks a powered box.
 * The delayed steps share `ready`, `incontact` and the cached player with freeme, which may run
 * before they do.
 */
#include "game/world/MiniGame.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/Porting/Scripts/Input/InteractButton.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Doors/DoorUse.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Other/Coroutines.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/world/MiniGameElement.h"

#include <algorithm>
#include <cmath>

namespace Veskal {

ENGINE_REGISTER(MiniGame)

void MiniGame::awake() {
    // A list already holding x * y entries is kept as it is. Otherwise it is rebuilt by name, and
    // a tile that isn't found leaves a null entry, which later loops skip.
    if (static_cast<int>(parts.size()) == x * y || !partsRoot) return;
    parts.assign(static_cast<std::size_t>(std::max(0, x * y)), {});
    for (int i = 0; i < x * y; ++i)
        if (engine::Transform* t = partsRoot->findChild("part (" + std::to_string(i) + ")"))
            parts[static_cast<std::size_t>(i)] = t->getComponent<MiniGameElement>();
}

void MiniGame::Init() {
    engine::Scene* s = gameObject().scene();
    // The key is made from the scene's name and a suffix, not from the object's name.
    filePath = AppSettings::Key((s ? s->name() : std::string()) + "_mgame_.json");
    putProbka = AudioEvent(putevent);
    putProbka.setOwner(*this);
    putProbka.Init(transform());
}

void MiniGame::Save() {
    CheckpointParams p;
    p.fusesEaten = fusesEaten;
    WriteRecord(filePath, p);
}

void MiniGame::Load() {
    CheckpointParams p;
    // With no record to read, the fuse count and the tiles stay as the scene set them up.
    if (!ReadRecord(filePath, p)) return;
    fusesEaten = p.fusesEaten;
    ShowFuses(fusesEaten);
    // With fusesNeeded 2, a saved 3 means powered and a saved 2 means only that the fuses are in.
    // Tile orientations aren't recorded and awake scrambles them, so a powered box has to turn
    // them back here.
    if (fusesEaten > fusesNeeded) {
        for (const engine::Ref<MiniGameElement>& part : parts)
            if (MiniGameElement* e = part.get()) e->Solve();
        PowerUp(false);
    }
}

void MiniGame::ShowFuses(int count) {
    // A powered box's count is one above the need, so it can exceed the number of sockets. A
    // negative count shows nothing, and fuses already shown are never hidden.
    const int shown = std::min(count, static_cast<int>(fuses.size()));
    for (int i = 0; i < shown; ++i)
        if (engine::GameObject* f = fuses[static_cast<std::size_t>(i)].get()) f->setActive(true);
}

void MiniGame::HoldBoy(PlayerController& boy) {
    boy.SetSlave(nullptr);
    boy.SetAnim("open", 1, "idle", nullptr);
}

void MiniGame::ListenForReturn(bool listen) {
    GameManager* gm = pc ? pc->gameManager.get() : nullptr;
    // The flag pairs each add with one remove, so repeated calls with the same value do nothing.
    // Until a player with a game manager is known, there is nothing to register on.
    if (!gm || listen == listening_) return;
    if (listen)
        gm->onTPBack.add(this, &MiniGame::freeme);
    else
        gm->onTPBack.remove(this, &MiniGame::freeme);
    listening_ = listen;
}

void MiniGame::Hold(PlayerController& boy) {
    HoldBoy(boy);
    ListenForReturn(true);
}

void MiniGame::InteractWith(ICharacterController* character) {
    // The first player found is kept, and the delayed steps and update work on this reference
    // instead of the character passed in.
    if (!pc) pc = DoorUse::Player(character);
    PlayerController* boy = pc.get();
    if (!boy) return;
    if (DoorUse::HoldsKey(*boy, "fuse")) {
        putProbka.Play();
        Hold(*boy);
        ShowFuses(fusesEaten + 1);
        ++fusesEaten;
        // The item is noted now so that the delayed step names the fuse that was inserted, even if
        // the boy's hand has changed 0.6 seconds later.
        engine::Ref<engine::GameObject> inserted = boy->collectableManager->Item();
        Coroutines::DoAfterTime(this, 0.6f, [this, inserted] {
            PlayerController* b = pc.get();
            DoorUse::ConsumeIfHeld(b, inserted.get());
            ListenForReturn(false);
            if (b) b->SetFree();
            // The save comes after the fuse is consumed and the boy is freed. The completion test
            // at the end of InteractWith has also run by now, so if this fuse powered the box, the
            // recorded count already includes the extra one.
            if (!saveOnInsert) return;
            engine::GameObject* g = engine::findWithTag("LevelController");
            if (LevelController* lc = g ? g->getComponent<LevelController>() : nullptr) lc->Save();
        });
    } else {
        Hold(*boy);
        // This doubles as a cancel signal: if freeme runs within the half second it sets `ready`
        // again, and the delayed step then leaves the panel closed.
        ready = false;
        Coroutines::DoAfterTime(this, 0.5f, [this] {
            if (ready) return;
            incontact = true;
            SetUI(true);
            UpdateCursor();
        });
    }
    CheckCompletion();
}

void MiniGame::update() {
    if (!incontact) return;
    InputManager* input = pc ? pc->inputManager.get() : nullptr;
    if (!input) return;
    const bool stick = std::fabs(input->Horizontal()) > 0.1f || std::fabs(input->Vertical()) > 0.1f;
    // One press acts once: the first run with a control active sets muteInput, and only a run with
    // all of them released clears it. Stick values up to 0.1 count as released.
    if (!stick && !input->Throw() && !input->Submit()) {
        muteInput = false;
        return;
    }
    if (muteInput) return;
    muteInput = true;
    if (input->Throw()) {
        MiniGameElement* e = Element(curx, cury);
        if (e && e->Turn())
            if (MultiAudioEventEmitter* t = tick.get()) t->Play();
    } else if (input->Submit()) {
        // The panel closes at once, but the boy is freed and the box reports ready only 0.1
        // seconds later. The return event is dropped first, since this path frees him itself.
        ListenForReturn(false);
        SetUI(false);
        incontact = false;
        Coroutines::DoAfterTime(this, 0.1f, [this] {
            ready = true;
            if (PlayerController* b = pc.get()) b->SetFree();
        });
    }
    WrapCursor();
    CheckCompletion();
    UpdateCursor();
}

MiniGameElement* MiniGame::Element(int column, int row) const {
    // Column and row are checked separately because a bad column can still give a valid index: in
    // a 3 by 3 grid, column 3 of row 0 would be index 3, the first tile of row 1.
    if (column < 0 || column >= x || row < 0 || row >= y) return nullptr;
    const std::size_t i = static_cast<std::size_t>(column + row * x);
    return i < parts.size() ? parts[i].get() : nullptr;
}

void MiniGame::CheckCompletion() {
    // Equality makes this fire once: powering lifts the count past the need, so later calls return
    // here. A need of 0 lets the tiles alone decide.
    if (fusesEaten != fusesNeeded) return;
    for (const engine::Ref<MiniGameElement>& part : parts)
        if (MiniGameElement* e = part.get(); e && !e->check()) return;
    PowerUp(true);
    ++fusesEaten;
}

// Shared by a fresh completion and by Load, which passes false so that the line isn't heard again
// after a restore.
void MiniGame::PowerUp(bool withLine) {
    for (const engine::Ref<MiniGameElement>& part : parts)
        if (MiniGameElement* e = part.get()) e->Freeze();
    if (engine::GameObject* g = yesPowerReady.get()) g->setActive(true);
    if (engine::GameObject* g = noPowerReady.get()) g->setActive(false);
    if (engine::anim::SkeletonAnimation* s = scope.get(); s && s->state())
        s->state()->setAnimation(0, "On", true);
    if (withLine)
        if (MultiAudioEventEmitter* o = on.get()) o->Play();
    power = true;
}

// Stepping off one edge enters at the other: with three columns, 3 becomes 0 and -1 becomes 2.
void MiniGame::WrapCursor() {
    if (curx >= x) curx = 0;
    if (curx < 0) curx = x - 1;
    if (cury >= y) cury = 0;
    if (cury < 0) cury = y - 1;
}

void MiniGame::UpdateCursor() {
    // Without a tile at the selected place the cursor stays where it was.
    MiniGameElement* e = Element(curx, cury);
    if (engine::Transform* c = Cursor.get(); c && e) c->setPosition(e->transform().position());
}

void MiniGame::freeme() {
    ListenForReturn(false);
    if (PlayerController* b = pc.get()) b->SetFree();
    incontact = false;
    // Setting this also stops a panel opening that is still waiting on its delay.
    ready = true;
    SetUI(false);
}

// Opening and closing are mirror images: what belongs to normal play gets the opposite of
// `visible`. Each part is optional and is skipped when absent, including buttons beyond the end of
// a shorter list.
void MiniGame::SetUI(bool visible) {
    PlayerController* boy = pc.get();
    InputManager* input = boy ? boy->inputManager.get() : nullptr;
    if (Porting::VirtualJoystick* js = input ? input->joystick.get() : nullptr) {
        js->shouldShow = !visible;
        // A deflection held when the stick hides would stay in its input and count as a press forever.
        if (visible) js->ResetJoystick();
    }
    if (GameManager* gm = boy ? boy->gameManager.get() : nullptr)
        for (std::size_t i : {0u, 1u, 4u})
            if (i < gm->btns.size())
                if (engine::GameObject* b = gm->btns[i].get()) b->setActive(!visible);
    if (auto* ib = engine::findObjectOfType<Porting::InteractButton>()) ib->TurnImg(!visible);
    if (engine::GameObject* w = walls.get()) w->setActive(!visible);
    engine::Transform* panel = UI.get();
    engine::Transform* parked = hidePos.get();
    // The panel is shown by moving it, not by activating it. Without a parking place it stays
    // where it is on closing.
    if (!panel) return;
    if (visible)
        panel->setPosition(transform().position());
    else if (parked)
        panel->setPosition(parked->position());
}

// Keeps the game manager's event from calling into a destroyed box.
void MiniGame::onDestroy() { ListenForReturn(false); }

} // namespace Veskal
