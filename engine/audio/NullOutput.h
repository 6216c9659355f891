#pragma once
// The output of a machine without a sound card: keeps the latest update's voices so tests can read
// what would be heard.

#include "engine/audio/OutputDevice.h"

#include <vector>

namespace engine::audio {

class NullOutput : public OutputDevice {
public:
    // Replaces the recorded voices with this update's.
    void mix(std::span<const Voice> voices) override;

    // The voices of the latest update, in instance-table order.
    const std::vector<Voice>& voices() const { return voices_; }
    // The instance's volume at the latest update; 0 when it was not among the voices.
    float volume(EventInstance instance) const;
    // How many updates have been mixed.
    int mixCount() const { return mixCount_; }

private:
    std::vector<Voice> voices_;
    int mixCount_ = 0;
};

} // namespace engine::audio
