#include "engine/data/DataSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/LayerMask.h"

#include <nlohmann/json.hpp>

namespace engine::data {

// Created before every other module, whose constructors read the project settings.
ENGINE_MODULE(DataSystem, 0)

DataSystem::DataSystem(Engine& engine) : project_(Project::read(engine.options().dataDir)) {
    LayerMask::setLayerNames(project_.layers);
}

DataSystem::~DataSystem() = default;

DataSystem* DataSystem::current() {
    ENGINE_ASSERT_MAIN_THREAD();
    Engine* e = Engine::currentOrNull();
    return e ? e->system<DataSystem>() : nullptr;
}

} // namespace engine::data
