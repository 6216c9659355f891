/*
 * Holds the one process-wide trace, built on first call, and registers Recorder.
 */
#include "Recorder.h"

namespace coretest {

std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

ENGINE_REGISTER(Recorder)

} // namespace coretest
