#pragma once
// What services subscribe to about the application: pause (true: gone to the background), focus
// (true: focused) and quitting. An owner, when given, drops its handler once it is destroyed.

#include "engine/core/Event.h"

#include <functional>

namespace Core {

class IApplicationEvents {
public:
    virtual ~IApplicationEvents() = default;
    virtual engine::EventToken addApplicationPauseChanged(std::function<void(bool)> handler,
                                                          const engine::Object* owner = nullptr) = 0;
    virtual void removeApplicationPauseChanged(engine::EventToken token) = 0;
    virtual engine::EventToken addApplicationFocusChanged(std::function<void(bool)> handler,
                                                          const engine::Object* owner = nullptr) = 0;
    virtual void removeApplicationFocusChanged(engine::EventToken token) = 0;
    virtual engine::EventToken addApplicationQuitting(std::function<void()> handler,
                                                      const engine::Object* owner = nullptr) = 0;
    virtual void removeApplicationQuitting(engine::EventToken token) = 0;
};

} // namespace Core
