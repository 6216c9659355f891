/*
 * Folds the clock, the active objects and each system's own state into one running 64-bit hash.
 * stateHash walks scenes and roots, hashObject descends through the children, and values end up in
 * the byte loops of StateHasher. Each step starts from the previous hash, so moving, adding or
 * dropping an add call changes the result for an unchanged state.
 */
#include "engine/core/StateHash.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <bit>
#include <cstdio>

namespace engine {
namespace {

// Tags that keep a scene's name from reading as an object's, whatever the names are.
constexpr std::uint64_t sceneTag = 0x53;
constexpr std::uint64_t objectTag = 0x4f;

void hashObject(StateHasher& h, const GameObject& object, std::uint64_t depth) {
    const Transform& t = object.transform();
    h.add(objectTag);
    // Depth tells nesting apart: B under root A enters with 1, B as a second root with 0.
    h.add(depth);
    h.add(object.name());
    h.add(t.localPosition());
    h.add(t.localRotation());
    h.add(t.localScale());
    for (const Transform* child : t.children())
        if (child->gameObject().activeInHierarchy()) hashObject(h, child->gameObject(), depth + 1);
}

} // namespace

void StateHasher::add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        // Lowest byte first: 0x0102 enters as 02, 01, then six zero bytes, each of which still
        // multiplies the hash.
        hash_ ^= (value >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;
    }
}

void StateHasher::add(float value) { add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }

void StateHasher::add(double value) { add(std::bit_cast<std::uint64_t>(value)); }

void StateHasher::add(std::string_view text) {
    // With the length in front, "ab" then "c" hashes differently from "a" then "bc".
    add(std::uint64_t{text.size()});
    for (const char c : text) {
        // The cast keeps a negative char from sign-extending into the upper bits where char is
        // signed.
        hash_ ^= static_cast<unsigned char>(c);
        hash_ *= 1099511628211ull;
    }
}

void StateHasher::add(Vector2 v) {
    add(v.x);
    add(v.y);
}

void StateHasher::add(Vector3 v) {
    add(v.x);
    add(v.y);
    add(v.z);
}

void StateHasher::add(Quaternion q) {
    add(q.x);
    add(q.y);
    add(q.z);
    add(q.w);
}

std::uint64_t stateHash(Engine& engine) {
    // Scenes are reached through the running engine's scene manager.
    ENGINE_ASSERT(Engine::currentOrNull() == &engine);
    ENGINE_ASSERT_MAIN_THREAD();
    StateHasher h;
    const Clock& clock = engine.clock();
    h.add(static_cast<std::uint64_t>(clock.frameCount));
    h.add(clock.time);
    for (const Scene* scene : engine.scenes().loadedScenes()) {
        h.add(sceneTag);
        h.add(scene->name());
        for (const GameObject* root : scene->rootGameObjects())
            if (root->activeInHierarchy()) hashObject(h, *root, 0);
    }
    for (const System* system : engine.systems()) system->hashState(h);
    return h.value();
}

std::string formatStateHash(std::uint64_t hash) {
    // Sixteen digits and the terminator; 0xab is padded to 00000000000000ab.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string stateHashLine(Engine& engine) {
    return "[StateHash] frame " + std::to_string(engine.clock().frameCount) + " " +
           formatStateHash(stateHash(engine));
}

} // namespace engine
