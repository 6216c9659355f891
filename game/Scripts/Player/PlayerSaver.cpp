/*
 * Puts the boy on the object "Player_Spawn" at the level start, and writes or restores his place
 * through a record named after the scene. Loading puts him at the saved position first and then,
 * if he was in the other layer, calls the game manager's SnapTeleport.
 */
#include "game/Scripts/Player/PlayerSaver.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Player/PlayerController.h"

namespace Veskal {

ENGINE_REGISTER(PlayerSaver)

std::string PlayerSaver::key() const {
    engine::Scene* s = gameObject().scene();
    return AppSettings::Key((s ? s->name() : std::string()) + "_Player.json");
}

void PlayerSaver::Init() {
    pc = engine::findObjectOfType<PlayerController>();
    if (engine::GameObject* spawn = engine::find("Player_Spawn"); spawn && pc)
        pc->SetPosition(spawn->transform().position());
}

void PlayerSaver::Save() {
    PlayerParams p;
    if (PlayerController* player = pc.get()) {
        engine::Vector3 pos = player->Position();
        // Height decides the layer: a y above 0 is saved as it is, while 0 or below is converted
        // by the game manager when there is one.
        p.inFuture = pos.y > 0;
        GameManager* gm = engine::findObjectOfType<GameManager>();
        p.position = p.inFuture || !gm ? pos : gm->GetOtherWorldPosition(pos);
    }
    WriteRecord(key(), p);
}

void PlayerSaver::Load() {
    PlayerParams p;
    PlayerController* player = pc.get();
    if (!player || !ReadRecord(key(), p)) return;
    // Read before SetSlave, so that a boy who had no free will before the load is not freed by it.
    bool hadFreeWill = player->HasFreeWill();
    player->SetSlave(nullptr);
    player->SetPosition(p.position);
    if (!p.inFuture)
        if (GameManager* gm = engine::findObjectOfType<GameManager>()) gm->SnapTeleport();
    if (hadFreeWill) player->SetFree();
}

} // namespace Veskal
