#include "engine/io/Temporaries.h"

#include "engine/io/Files.h"
#include "engine/io/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace engine::io {
namespace {

constexpr std::size_t noInjectedFailure = std::numeric_limits<std::size_t>::max();
// Enough attempts to get past temporaries left by earlier crashed runs with the same pid.
constexpr int maxTemporaryAttempts = 1000;

// The test seam: how many bytes the next temporary may receive before its write fails.
std::atomic<std::size_t>& injectedFailure() {
    static std::atomic<std::size_t> bytes{noInjectedFailure};
    return bytes;
}

// Reads a decimal number that makes up all of `text`.
std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The pid in a temporary's name of `tag`, and its target's name; nullopt for any other name.
std::optional<long long> temporaryPid(std::string_view name, std::string_view tag, std::string_view& target) {
    const auto lastDot = name.rfind('.');
    if (lastDot == std::string_view::npos || lastDot == 0 || !wholeNumber(name.substr(lastDot + 1)))
        return {};
    const auto pidDot = name.rfind('.', lastDot - 1);
    if (pidDot == std::string_view::npos) return {};
    const auto pid = wholeNumber(name.substr(pidDot + 1, lastDot - pidDot - 1));
    const std::string suffix = "." + std::string(tag);
    const std::string_view head = name.substr(0, pidDot);
    if (!pid || head.size() < suffix.size() + 2 || head.front() != '.' || !head.ends_with(suffix)) return {};
    target = head.substr(1, head.size() - suffix.size() - 1);
    return pid;
}

bool processAlive(long long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    if (path.rfind('/') == 0) return "/";
    const std::string parent = parentPath(path);
    return parent.empty() ? std::string(".") : parent;
}

std::optional<std::string> writeTemporary(const std::string& target, std::string_view tag, const char* data,
                                          std::size_t size) {
    const std::size_t failAfter = injectedFailure().exchange(noInjectedFailure);
    const std::string name = fileName(target);
    if (name.empty()) return std::nullopt;
    // O_EXCL keeps concurrent writers apart; the pid marks whose temporary it is.
    const std::string prefix =
        join(folderOf(target), "." + name + "." + std::string(tag) + "." + std::to_string(::getpid()) + ".");
    std::string path;
    int fd = -1;
    for (int attempt = 0; attempt < maxTemporaryAttempts && fd < 0; ++attempt) {
        path = prefix + std::to_string(attempt);
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return std::nullopt;
    }
    if (fd < 0) return std::nullopt;
    // Blocks allocated up front leave ext4 no delayed allocation to force out when the rename
    // replaces a file, which would otherwise cost the caller about 0.1 ms. File systems without it
    // refuse it, and nothing changes.
    if (size > 0) ::fallocate(fd, 0, 0, static_cast<off_t>(size));
    bool ok;
    if (failAfter == noInjectedFailure) {
        ok = writeAll(fd, data, size);
    } else {
        writeAll(fd, data, std::min(failAfter, size));
        ok = false;
    }
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(path.c_str());
        return std::nullopt;
    }
    return path;
}

int holdExisting(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
}

bool isTemporaryOf(std::string_view name, std::string_view targetName, std::string_view tag) {
    std::string_view target;
    return temporaryPid(name, tag, target) && target == targetName;
}

void removeStaleTemporaries(const std::string& folder, std::string_view tag) {
    const long long self = ::getpid();
    for (const std::string& name : listFiles(folder)) {
        std::string_view target;
        const auto pid = temporaryPid(name, tag, target);
        if (pid && *pid != self && !processAlive(*pid)) ::unlink(join(folder, name).c_str());
    }
}

namespace testing {
void failNextWriteAfterBytes(std::size_t n) { injectedFailure().store(n); }
} // namespace testing

} // namespace engine::io
