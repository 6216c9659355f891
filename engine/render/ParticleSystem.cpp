/*
 * Moves, ages, emits and draws particles held in one vector. Each update runs simulate, which
 * advances the living, drops the expired and only then emits, so newborn particles are first drawn
 * at age 0 and at the object's position. Particles are stored in world coordinates and do not
 * follow the object once born.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Project.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

ENGINE_REGISTER(ParticleSystem)

// Particles draw from their own generator so that effects never shift the game's random sequence.
float ParticleSystem::nextRandom() {
    // A xorshift step: a zero state would stay zero for good, which awake guards against.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The low 24 bits over 2^24 give a value from 0 up to but not including 1, exact in a float.
    return static_cast<float>(random_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::play() {
    // Calling play while already playing leaves the running cycle alone.
    if (!playing_) cycleTime_ = 0;
    playing_ = true;
}

void ParticleSystem::stop(bool clear) {
    playing_ = false;
    pending_ = 0;
    if (clear) particles_.clear();
}

void ParticleSystem::emit(int count) {
    const Vector3 origin = transform().position();
    // Particles beyond maxParticles are dropped, not owed for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const float angle = nextRandom() * 2 * math::PI;
        particles_.push_back(
            {{origin.x, origin.y}, Vector2(std::cos(angle), std::sin(angle)) * startSpeed, 0});
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0) return;
    const Vector2 g = data::Project::settings().gravity * gravity;
    for (auto& p : particles_) {
        p.age += seconds;
        // Velocity changes before position, so a step already moves with the new speed.
        p.velocity += g * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= startLifetime; });
    // Tested after the particles have advanced, so those alive when emission stops live out their
    // time.
    if (!playing_) return;
    // Carries the fraction over: at 10 per second and steps of 0.016 s each step owes 0.16, so the
    // seventh reaches 1.12, emits one and keeps 0.12.
    pending_ += emissionRate * seconds;
    const int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    emit(n);
    cycleTime_ += seconds;
    if (cycleTime_ >= duration) {
        if (looping)
            cycleTime_ = math::modulo(cycleTime_, std::max(duration, 1e-3f));
        else
            playing_ = false;
    }
}

void ParticleSystem::awake() {
    Renderer::awake();
    // Mixes in sequence() so that systems with different numbers get different random streams.
    random_ ^= static_cast<std::uint32_t>(sequence() * 2654435761u);
    if (random_ == 0) random_ = 1;
    if (playOnAwake) play();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

Bounds ParticleSystem::bounds() const {
    Bounds b;
    const Vector3 half{startSize * 0.5f, startSize * 0.5f, 0};
    const float z = transform().position().z;
    for (const auto& p : particles_) {
        const Vector3 c{p.position.x, p.position.y, z};
        b.encapsulate(Bounds::fromMinMax(c - half, c + half));
    }
    return b;
}

void ParticleSystem::draw(Rasterizer& target) const {
    const auto s = Sprites::named(sprite.name);
    const float h = startSize * 0.5f;
    for (const auto& p : particles_) {
        Fragment f;
        f.tint = startColor;
        // Fades linearly: alpha 0.8 at a quarter of the lifetime draws at 0.6. The lower bound
        // avoids dividing by zero.
        f.tint.a = math::clamp01(startColor.a) * (1 - p.age / std::max(startLifetime, 1e-6f));
        f.main = s ? s->texture.get() : nullptr;
        f.solid = s ? s->color : Color::white();
        target.drawQuad(p.position + Vector2(-h, -h), p.position + Vector2(h, -h),
                        p.position + Vector2(-h, h), f);
    }
}

} // namespace engine::render
