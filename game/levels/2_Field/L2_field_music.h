#pragma once
// The level's music and its two mix snapshots: the field's while the boy is outdoors, the room's while
// he is in the house; "02_field_grave" follows the music zone.

#include "engine/core/Reflect.h"
#include "game/Scripts/ParentClasses/LevelObject.h"
#include "game/Scripts/_Music/AudioEvent.h"

namespace Veskal {

class SoundManager;

class L2_field_music : public LevelObject {
    ENGINE_COMPONENT(L2_field_music, LevelObject)

    AudioEvent music;
    AudioEvent FieldSnapshot;
    AudioEvent RoomSnapshot;
    engine::Ref<SoundManager> sm;
    ENGINE_FIELDS(music, FieldSnapshot, RoomSnapshot)

    void awake() override;
    // Prepares the snapshots and starts the field's, then prepares and starts the music.
    void Init() override;
    // Indoors: the field's snapshot fades out and the room's starts; outdoors the reverse.
    void SetRoom(bool inside);
    // "02_field_grave" = param on the music.
    void SetParam(float param);
};

} // namespace Veskal
