/*
 * Prepares one audio event in Init and plays it there or on the player's entry. Both ways go
 * through playNow, which marks the event as played and starts the pause that a repeat must wait
 * for.
 */
#include "game/Scripts/_Music/MyAudioEventEmitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

namespace Veskal {

ENGINE_REGISTER(MyAudioEventEmitter)

namespace {
constexpr int kMinDistanceProperty = 3;
constexpr int kMaxDistanceProperty = 4;
} // namespace

void MyAudioEventEmitter::Init() {
    timer.Reset(engine::Time::time(), {});
    audioEvent.setOwner(*this);
    if (audioEvent.Is3D())
        audioEvent.Init(transform());
    else
        audioEvent.Init();
    if (override_dist) {
        audioEvent.setProperty(kMinDistanceProperty, OverrideMinDistance);
        audioEvent.setProperty(kMaxDistanceProperty, OverrideMaxDistance);
    }
    if (play_on_awake) playNow();
}

void MyAudioEventEmitter::playNow() {
    wasPlayed = true;
    audioEvent.Play(-1);
    // With reloadTime 5, a play at 20 seconds sets the timer to 25.
    timer.Reset(engine::Time::time() + reloadTime, {});
}

void MyAudioEventEmitter::onTriggerEnter(engine::physics::Collider2D& other) {
    // Unlike MusicTrigger::IsBoy, this comparison is case-sensitive.
    if (other.gameObject().tag() != "Player") return;
    // The first entry plays without asking the timer; a play from play_on_awake counts as the
    // first.
    if (wasPlayed && !(canBeRepeated && timer.Next())) return;
    playNow();
}

void MyAudioEventEmitter::onDestroy() { audioEvent.Release(); }

} // namespace Veskal
