/*
 * Stands between the engine and the services: the engine calls the on... overrides, while services
 * see the IApplicationEvents side and subscribe there. The state is the event members themselves,
 * so subscriptions last no longer than this component.
 */
#pragma once
// Turns the engine's application pause, focus and quit notifications into events services subscribe to.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/Porting/Scripts/Core/IApplicationEvents.h"

namespace Core {

class ApplicationEvents : public engine::Component, public IApplicationEvents {
    ENGINE_COMPONENT(ApplicationEvents, engine::Component)

    engine::Event<bool> ApplicationPauseChanged;
    engine::Event<bool> ApplicationFocusChanged;
    engine::Event<> ApplicationQuitting;

    // With the default null owner no object's end drops the handler, so the subscriber has to keep
    // the token and remove the handler itself. C++ picks default arguments by static type, so this
    // default must match the interface's.
    engine::EventToken addApplicationPauseChanged(std::function<void(bool)> handler,
                                                  const engine::Object* owner = nullptr) override;
    void removeApplicationPauseChanged(engine::EventToken token) override;
    engine::EventToken addApplicationFocusChanged(std::function<void(bool)> handler,
                                                  const engine::Object* owner = nullptr) override;
    void removeApplicationFocusChanged(engine::EventToken token) override;
    engine::EventToken addApplicationQuitting(std::function<void()> handler,
                                              const engine::Object* owner = nullptr) override;
    void removeApplicationQuitting(engine::EventToken token) override;

    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;
};

} // namespace Core
