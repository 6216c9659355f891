#pragma once
// Translation of SDL2 events into input events (windowed mode only).

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

#include <optional>
#include <vector>

union SDL_Event;

namespace engine::input {

// The key code of an SDL keycode; KeyCode::None for keys the table lacks.
KeyCode keyFromSdl(int sdlKeycode);
// The input event of an SDL event, or nullopt for events input ignores (synthetic mouse events of
// touches among them). `controllers` are the open game controllers by pad slot.
std::optional<InputEvent> translateSdlEvent(const SDL_Event& event, Vector2 screenSize,
                                            const std::vector<void*>& controllers);

} // namespace engine::input
