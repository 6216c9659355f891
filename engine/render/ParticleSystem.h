#pragma once
// A simple particle system: particles born at the object (by rate while playing, or by emit), moving
// in a random direction at the start speed, pulled by gravity, fading out over their lifetime; drawn
// as small squares of the start colour, or as the sprite when one is named. Advances on scaled time.

#include "engine/core/FieldTypes.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine::render {

class ParticleSystem : public Renderer {
    ENGINE_COMPONENT(ParticleSystem, Renderer)
    ENGINE_FIELDS(playOnAwake, looping, duration, startLifetime, startSpeed, startSize, startColor,
                  emissionRate, maxParticles, gravity, sprite)

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5; // seconds of emission per cycle
    float startLifetime = 1;
    float startSpeed = 1;
    float startSize = 0.1f; // world units
    Color startColor = Color::white();
    float emissionRate = 10; // particles per second while playing
    int maxParticles = 1000;
    float gravity = 0; // times the project gravity
    AssetName sprite;

    // Starts (or resumes) emitting.
    void play();
    // Stops emitting; with clear the living particles go too.
    void stop(bool clear = false);
    // Spawns `count` particles at once, playing or not.
    void emit(int count);
    // Whether it emits or particles are still alive.
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    // Advances every particle and the emission by `seconds` (the per-frame update calls it).
    void simulate(float seconds);

    void awake() override;
    void update() override;
    Bounds bounds() const override;
    void draw(Rasterizer& target) const override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
    };
    float nextRandom();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float pending_ = 0; // fractional particles owed by the rate
    std::uint32_t random_ = 0x9e3779b9u;
};

} // namespace engine::render
