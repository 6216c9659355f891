/*
 * Ties the HTTP client and the task runner to the engine's frame: polling first lets a reply
 * resume its waiting task within the same frame.
 */
#include "engine/net/NetSystem.h"

#include "engine/net/CurlTransport.h"

namespace engine::net {

NetSystem::NetSystem(Engine& engine)
    : http_(engine.options().network ? std::make_unique<CurlTransport>() : nullptr) {}

NetSystem::~NetSystem() { shutdown(); }

void NetSystem::input() {
    http_.poll();
    tasks_.run();
}

void NetSystem::shutdown() {
    // Roots go first, so requests failed next have no started task left to wake.
    tasks_.cancelAll();
    http_.cancelAll("the engine shut down");
}

Http& http() { return Engine::currentSystem<NetSystem>().http(); }
Tasks& tasks() { return Engine::currentSystem<NetSystem>().tasks(); }

ENGINE_MODULE(NetSystem, 20)

} // namespace engine::net
