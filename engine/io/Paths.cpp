/*
 * Works out the user and asset folders from process-wide settings and environment variables, and
 * joins or cuts paths purely as text, without touching the file system. The setters write to one
 * shared registry that the getters read on every call, so a change shows from the next call on.
 */
#include "engine/io/Paths.h"

#include <cstdlib>

namespace engine::io {
namespace {

constexpr const char* defaultDataPath = "data";

// The path registry: the folders the program chose at start-up.
struct PathRegistry {
    std::string userRootOverride;
    std::string dataPath = defaultDataPath;
};

PathRegistry& registry() {
    // Built on first use, so it is ready whenever the first caller arrives.
    static PathRegistry instance;
    return instance;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from null. Unset and empty variables come out alike, so
    // userRoot passes over both.
    return value ? std::string(value) : std::string();
}

} // namespace

void setUserRootOverride(std::string dir) {
    PathRegistry& r = registry();
    r.userRootOverride = std::move(dir);
}

std::string userRoot() {
    if (const PathRegistry& r = registry(); !r.userRootOverride.empty()) return r.userRootOverride;
    if (std::string dir = environment("TIMELAMP_DATA_DIR"); !dir.empty()) return dir;
    if (const std::string xdg = environment("XDG_DATA_HOME"); !xdg.empty()) return join(xdg, "timelamp");
    return join(environment("HOME"), ".local/share/timelamp");
}

std::string persistentDataPath() { return join(userRoot(), "persistent"); }

void setDataPath(std::string dir) {
    PathRegistry& r = registry();
    r.dataPath = dir.empty() ? std::string(defaultDataPath) : std::move(dir);
}

std::string dataPath() {
    PathRegistry& r = registry();
    return r.dataPath;
}

std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    if (b.front() == '/') return std::string(b);
    std::string result(a);
    if (result.back() != '/') result += '/';
    result += b;
    return result;
}

std::string parentPath(std::string_view path) {
    const auto slash = path.rfind('/');
    // For "/x" the slash is at 0 and the result is "", the same as for a bare name.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string fileName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace engine::io
