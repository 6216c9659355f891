#include "game/Porting/Scripts/Core/AppRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetSystem.h"
#include "game/Porting/Scripts/Core/ApplicationEvents.h"
#include "game/Porting/Scripts/Core/ServiceContext.h"
#include "game/Porting/Scripts/Services/Ads/Service/MediationAdsService.h"

namespace Core {

ENGINE_REGISTER(AppRoot)

void AppRoot::awake() {
    engine::SceneManager::keepAcrossLoads(gameObject());
    Init();
}

void AppRoot::Init() {
    RegisterServices();
    // Started and not awaited: the routine ends with its start-up.
    (void)engine::net::start(InitializeServices(), this);
}

void AppRoot::RegisterServices() {
    auto service = std::make_shared<Ads::Service::MediationAdsService>(
        _appEvents.get(), Ads::AdsConfig::Load("AppRoot", _adsConfig));
    _adsService = service;
    // A service registered before (by another root) is released here: it leaves the SDK's events.
    ServiceContext::Instance().RegisterSingle<Ads::Service::IAdsService>(std::move(service));
}

engine::net::Task<void> AppRoot::InitializeServices() {
    auto service = _adsService.lock();
    if (!service) co_return;
    try {
        service->Init();
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("[AppRoot] the ad service did not start: ") + e.what());
    }
    co_return;
}

} // namespace Core
