/*
 * Init starts the field's mix before the music, so the track begins under the outdoor snapshot.
 * Afterwards SetRoom swaps the two snapshots and SetParam touches the music alone.
 */
#include "game/levels/2_Field/L2_field_music.h"

#include "engine/core/Objects.h"
#include "game/Scripts/Managers/SoundManager.h"

namespace Veskal {

ENGINE_REGISTER(L2_field_music)

void L2_field_music::awake() {
    music.setOwner(*this);
    FieldSnapshot.setOwner(*this);
    RoomSnapshot.setOwner(*this);
}

void L2_field_music::Init() {
    sm = engine::findObjectOfType<SoundManager>();
    FieldSnapshot.Init();
    RoomSnapshot.Init();
    FieldSnapshot.Play();
    music.Init();
    music.Play();
}

void L2_field_music::SetRoom(bool inside) {
    // With inside true the field leaves and the room enters; false swaps the two roles.
    AudioEvent& leaving = inside ? FieldSnapshot : RoomSnapshot;
    AudioEvent& entering = inside ? RoomSnapshot : FieldSnapshot;
    leaving.Stop();
    entering.Play();
}

void L2_field_music::SetParam(float param) { music.SetParameter("02_field_grave", param); }

} // namespace Veskal
