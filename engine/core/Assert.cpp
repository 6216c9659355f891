#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {
// Static initialisers run on the thread that starts the program, before any other exists.
const std::thread::id g_mainThread = std::this_thread::get_id();
} // namespace

namespace detail {
void assertFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}
} // namespace detail

bool onMainThread() { return std::this_thread::get_id() == g_mainThread; }
} // namespace engine
