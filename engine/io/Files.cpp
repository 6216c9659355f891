#include "engine/io/Files.h"

#include "engine/io/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::io {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t noInjectedFailure = std::numeric_limits<std::size_t>::max();
// Enough attempts to get past temporaries left by earlier crashed runs with the same pid.
constexpr int maxTemporaryAttempts = 1000;

// The test seam: how many bytes the next atomic write may put down before it fails.
std::atomic<std::size_t>& injectedFailure() {
    static std::atomic<std::size_t> bytes{noInjectedFailure};
    return bytes;
}

// Retries interrupted and partial writes; false on any other error.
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

// The folder a file lives in, in a form open() accepts.
std::string folderOf(const std::string& path) {
    if (path.rfind('/') == 0) return "/";
    const std::string parent = parentPath(path);
    return parent.empty() ? std::string(".") : parent;
}

// Creates a fresh temporary beside the target; O_EXCL keeps concurrent writers apart.
int openTemporary(const std::string& folder, const std::string& name, std::string& tempPath) {
    const std::string prefix = join(folder, "." + name + ".tmp." + std::to_string(::getpid()) + ".");
    for (int attempt = 0; attempt < maxTemporaryAttempts; ++attempt) {
        tempPath = prefix + std::to_string(attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; a failure here cannot be undone, so it is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAtomic(const std::string& path, const char* data, std::size_t size) {
    const std::size_t failAfter = injectedFailure().exchange(noInjectedFailure);
    const std::string name = fileName(path);
    if (name.empty()) return false;
    const std::string folder = folderOf(path);
    std::string tempPath;
    const int fd = openTemporary(folder, name, tempPath);
    if (fd < 0) return false;

    bool ok;
    if (failAfter == noInjectedFailure) {
        ok = writeAll(fd, data, size);
    } else {
        writeAll(fd, data, std::min(failAfter, size));
        ok = false;
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tempPath.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

template <typename Buffer> std::optional<Buffer> readWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Buffer buffer;
    buffer.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    ::close(fd);
    return buffer;
}

} // namespace

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool createDirectories(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

std::optional<std::string> readText(const std::string& path) {
    return readWhole<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) {
    return readWhole<std::vector<std::uint8_t>>(path);
}

bool writeTextAtomic(const std::string& path, std::string_view content) {
    return writeAtomic(path, content.data(), content.size());
}

bool writeBytesAtomic(const std::string& path, std::span<const std::uint8_t> content) {
    return writeAtomic(path, reinterpret_cast<const char*>(content.data()), content.size());
}

bool appendText(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, text.data(), text.size());
    return (::close(fd) == 0) && ok;
}

bool remove(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    const fs::file_status status = fs::symlink_status(path, error);
    return status.type() == fs::file_type::not_found;
}

std::vector<std::string> listFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

namespace testing {
void failNextWriteAfterBytes(std::size_t n) {
    injectedFailure().store(n);
}
} // namespace testing

} // namespace engine::io
