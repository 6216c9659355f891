#pragma once
// A deterministic hash of the game state, so two runs of the same data, seed and input can be compared
// frame by frame (the program's --state-hash, the replay tests). It covers the clock (frame count,
// scaled time), the active objects of the loaded scenes in lookup order (scene names, object names and
// depths, local transforms) and what each module adds through System::hashState (the physics: every
// body's pose and velocities). Values enter as exact bit patterns in a fixed order; pointers and the
// iteration order of unordered containers never take part.

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Engine;

// FNV-1a over 64 bits. Numbers enter as their little-endian bytes whatever the machine, so a hash
// means the same everywhere; integers are widened to 64 bits by the caller.
class StateHasher {
public:
    void add(std::uint64_t value);
    // The float's or double's bit pattern (so -0 and 0 differ, and NaNs by payload).
    void add(float value);
    void add(double value);
    // The length, then the bytes.
    void add(std::string_view text);
    void add(Vector2 v);
    void add(Vector3 v);
    void add(Quaternion q);
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The hash of the engine's state now; the engine must be the running one (call between frames).
std::uint64_t stateHash(Engine& engine);
// The hash as 16 lower-case hex digits.
std::string formatStateHash(std::uint64_t hash);
// The line --state-hash logs: "[StateHash] frame <frame count> <16 hex digits>".
std::string stateHashLine(Engine& engine);

} // namespace engine
