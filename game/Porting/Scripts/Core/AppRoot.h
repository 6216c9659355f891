#pragma once
// The application root: when its object is created it builds the platform services, registers each
// under its interface in the ServiceContext and starts them. It sits in the boot scene and keeps its
// object (with the ApplicationEvents beside it) across scene loads, so the services have pause
// notifications for the whole run. A failure inside a service's start-up is not reported here; it is
// written to the log once.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/net/Task.h"

#include <memory>
#include <string>

namespace Ads::Service {
class IAdsService;
} // namespace Ads::Service

namespace Core {

class ApplicationEvents;

class AppRoot : public engine::Component {
    ENGINE_COMPONENT(AppRoot, engine::Component)

    // The name of the AdsConfig asset (data/ads/<name>.json).
    std::string _adsConfig;
    engine::Ref<ApplicationEvents> _appEvents;
    ENGINE_FIELDS(_adsConfig, _appEvents)

    // The service this root built; the locator owns it, and a later root's replaces it.
    std::weak_ptr<Ads::Service::IAdsService> _adsService;

    void awake() override;

private:
    void Init();
    void RegisterServices();
    engine::net::Task<void> InitializeServices();
};

} // namespace Core
