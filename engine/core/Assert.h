#pragma once
// Programmer errors (a null engine, an index out of range, a call off the main thread) stop at
// ENGINE_ASSERT in debug builds. Bad data is never asserted on: it is refused with one log warning.

namespace engine {
namespace detail {
// Prints the failed condition with its place and aborts.
[[noreturn]] void assertFailed(const char* condition, const char* file, int line);
} // namespace detail

// True on the thread that started the program; the game and the engine run on it alone.
bool onMainThread();
} // namespace engine

#ifndef NDEBUG
#define ENGINE_ASSERT(condition)                                                                             \
    ((condition) ? (void)0 : ::engine::detail::assertFailed(#condition, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(condition) ((void)0)
#endif

// Stops a debug build when engine state is touched from another thread.
#define ENGINE_ASSERT_MAIN_THREAD() ENGINE_ASSERT(::engine::onMainThread())
