#pragma once
// The sound of something that rolls: it plays, without restarting, while the body moves sideways and
// fades out once it rests.

namespace Veskal {

struct AudioEvent;

class RollingSound {
public:
    // Plays `sound` while |velocityX| exceeds 0.01, and stops it with a fade otherwise.
    static void Follow(AudioEvent& sound, float velocityX);
};

} // namespace Veskal
