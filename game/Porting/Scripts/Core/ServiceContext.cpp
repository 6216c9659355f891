#include "game/Porting/Scripts/Core/ServiceContext.h"

#include "engine/core/Engine.h"

namespace Core {

std::unique_ptr<ServiceContext> ServiceContext::_instance;

ServiceContext& ServiceContext::Instance() {
    if (!_instance) _instance.reset(new ServiceContext());
    return *_instance;
}

std::vector<void (*)()>& ServiceContext::clearers() {
    static std::vector<void (*)()> all;
    return all;
}

void ServiceContext::Clear() {
    clearing_ = true;
    for (auto clear : clearers()) clear();
    clearing_ = false;
}

namespace {

// Empties the slots when an engine shuts down, while its modules (the ad network) still exist, so a
// service lets go of them and the next engine of the process starts with empty slots.
class ServiceSlots : public engine::System {
public:
    explicit ServiceSlots(engine::Engine&) {}
    void shutdown() override { ServiceContext::Clear(); }
};

ENGINE_MODULE(ServiceSlots, 30)

} // namespace

} // namespace Core
