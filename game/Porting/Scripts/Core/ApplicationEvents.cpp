/*
 * Passes the engine's pause, focus and quit callbacks on to subscribers. Adding a handler stores
 * it with its optional owner and returns a token, removing takes that token back, and the
 * callbacks at the end fire the stored handlers.
 */
#include "game/Porting/Scripts/Core/ApplicationEvents.h"

namespace Core {

ENGINE_REGISTER(ApplicationEvents)

engine::EventToken ApplicationEvents::addApplicationPauseChanged(std::function<void(bool)> handler,
                                                                 const engine::Object* owner) {
    // A token goes back to the remove method of the event that issued it, as each remove looks in
    // its own event alone.
    return ApplicationPauseChanged.add(std::move(handler), owner);
}
void ApplicationEvents::removeApplicationPauseChanged(engine::EventToken token) {
    ApplicationPauseChanged.remove(token);
}
engine::EventToken ApplicationEvents::addApplicationFocusChanged(std::function<void(bool)> handler,
                                                                 const engine::Object* owner) {
    return ApplicationFocusChanged.add(std::move(handler), owner);
}
void ApplicationEvents::removeApplicationFocusChanged(engine::EventToken token) {
    ApplicationFocusChanged.remove(token);
}
engine::EventToken ApplicationEvents::addApplicationQuitting(std::function<void()> handler,
                                                             const engine::Object* owner) {
    return ApplicationQuitting.add(std::move(handler), owner);
}
void ApplicationEvents::removeApplicationQuitting(engine::EventToken token) {
    ApplicationQuitting.remove(token);
}

// The flag passes through uninverted: true from the engine reaches subscribers as true, meaning
// paused.
void ApplicationEvents::onApplicationPause(bool paused) { ApplicationPauseChanged(paused); }
void ApplicationEvents::onApplicationFocus(bool focused) { ApplicationFocusChanged(focused); }
void ApplicationEvents::onApplicationQuit() { ApplicationQuitting(); }

} // namespace Core
