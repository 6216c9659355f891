#pragma once
// The overridable calls of Component that the engine delivers only to the types that override them.

#include <cstdint>

namespace engine {

enum class Callback : std::uint8_t {
    FixedUpdate,
    Update,
    LateUpdate,
    ApplicationPause,
    ApplicationFocus,
    ApplicationQuit,
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
    BecameVisible,
    BecameInvisible,
    PointerClick,
};

// One bit per Callback.
using CallbackMask = std::uint32_t;

constexpr CallbackMask callbackBit(Callback c) { return CallbackMask{1} << static_cast<unsigned>(c); }

// The calls the world keeps a per-frame list of components for, in list order.
inline constexpr Callback kListedCallbacks[] = {Callback::FixedUpdate,      Callback::Update,
                                                Callback::LateUpdate,       Callback::ApplicationPause,
                                                Callback::ApplicationFocus, Callback::ApplicationQuit};
inline constexpr std::size_t kListedCallbackCount = sizeof(kListedCallbacks) / sizeof(kListedCallbacks[0]);

} // namespace engine
