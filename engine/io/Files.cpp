/*
 * Reads, writes, appends to and lists files through POSIX calls and std::filesystem, reporting
 * failures in return values. The read functions share readWhole, which judges the open descriptor
 * and not the path, so the file that was checked is the file that is read. The atomic writers
 * share writeAtomic, which completes a temporary, renames it over the target and leaves the fsync
 * to the DurableWriter. Appends go straight into the existing file through openAppendStream, with
 * no temporary and no queued sync.
 */
#include "engine/io/Files.h"

#include "engine/core/Log.h"
#include "engine/io/DurableWriter.h"
#include "engine/io/Paths.h"
#include "engine/io/Temporaries.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::io {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view plainTag = "tmp";

// The order matters: the temporary is complete before the rename, so a reader of the path meets
// the old content or the new, and the sync is queued last because it opens the file by its final
// name.
bool writeAtomic(const std::string& path, const char* data, std::size_t size) {
    const std::string folder = folderOf(path);
    removeStaleTemporaries(folder, plainTag);
    const auto temp = writeTemporary(path, plainTag, data, size);
    if (!temp) return false;
    // Taken before the rename, since afterwards the path leads to the new file. From here each way
    // out must close the descriptor or hand it on.
    const int old = holdExisting(path);
    if (::rename(temp->c_str(), path.c_str()) != 0) {
        ::unlink(temp->c_str());
        if (old >= 0) ::close(old);
        return false;
    }
    // The descriptor now belongs to the writer, which closes it; that close, not the rename, is
    // what frees the old blocks.
    DurableWriter::shared().sync({path}, {folder}, old >= 0 ? std::vector<int>{old} : std::vector<int>{});
    return true;
}

std::string reason(int error) { return std::generic_category().message(error); }

// Opens with O_NONBLOCK so that a FIFO without a writer (or a device) cannot hold the caller, then
// refuses anything but a regular file before reading a byte.
template <typename Buffer>
ReadStatus readWhole(const std::string& path, std::size_t maxBytes, Buffer& buffer, std::string& problem) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        problem = reason(errno);
        return ReadStatus::Unreadable;
    }
    struct stat info {};
    ReadStatus status = ReadStatus::Ok;
    if (::fstat(fd, &info) != 0) {
        problem = reason(errno);
        status = ReadStatus::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        status = ReadStatus::NotRegular;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        problem =
            std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        status = ReadStatus::TooLarge;
    }
    if (status != ReadStatus::Ok) {
        ::close(fd);
        return status;
    }
    // The size is just a reservation, as the loop reads to the end of the file. With a limit of
    // 10, a file of 8 bytes that grows to 12 passes the check above and is refused in the loop.
    buffer.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            // A signal cut the call short before any byte arrived, so nothing is lost by asking
            // again.
            if (errno == EINTR) continue;
            problem = reason(errno);
            status = ReadStatus::Unreadable;
            break;
        }
        if (got == 0) break;
        // A file that grows while it is read is held to the same limit.
        if (buffer.size() + static_cast<std::size_t>(got) > maxBytes) {
            problem = "grew past the " + std::to_string(maxBytes) + " bytes allowed";
            status = ReadStatus::TooLarge;
            break;
        }
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    ::close(fd);
    return status;
}

// A missing file gives nullopt without a warning, so callers can probe for optional files quietly.
template <typename Buffer>
std::optional<Buffer> readOrWarn(const std::string& path, std::size_t maxBytes) {
    Buffer buffer;
    std::string problem;
    const ReadStatus status = readWhole(path, maxBytes, buffer, problem);
    if (status == ReadStatus::Ok) return buffer;
    if (status != ReadStatus::Missing) Log::warning("[Files] " + path + " is not read: " + problem);
    return std::nullopt;
}

} // namespace

bool exists(const std::string& path) {
    std::error_code error;
    // With an error code the call does not throw; a path that cannot be examined counts as absent.
    return fs::exists(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool createDirectories(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // Asks for the end state, because create_directories also returns false when the folder was
    // already there.
    return fs::is_directory(path, error);
}

ReadResult readFile(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    result.status = readWhole(path, maxBytes, result.content, result.problem);
    // A read that fails midway has already stored some chunks; they are dropped so that content is
    // either whole or empty.
    if (result.status != ReadStatus::Ok) result.content.clear();
    return result;
}

std::optional<std::string> readText(const std::string& path, std::size_t maxBytes) {
    return readOrWarn<std::string>(path, maxBytes);
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path, std::size_t maxBytes) {
    return readOrWarn<std::vector<std::uint8_t>>(path, maxBytes);
}

bool writeTextAtomic(const std::string& path, std::string_view content) {
    return writeAtomic(path, content.data(), content.size());
}

bool writeBytesAtomic(const std::string& path, std::span<const std::uint8_t> content) {
    return writeAtomic(path, reinterpret_cast<const char*>(content.data()), content.size());
}

std::FILE* openAppendStream(const std::string& path) {
    // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of waiting for one.
    // The process umask narrows the 0666 mode of a new file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    if (error != 0) {
        ::close(fd);
        // Set after the close, which may change errno itself; callers build their message from it.
        errno = error;
        return nullptr;
    }
    // Writes to a regular file never wait on O_NONBLOCK; clearing it keeps stdio's view plain.
    ::fcntl(fd, F_SETFL, O_APPEND);
    std::FILE* const file = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds.
    if (!file) ::close(fd);
    return file;
}

bool openLogFile(const std::string& path) {
    if (path.empty()) {
        Log::setFile(nullptr);
        return true;
    }
    std::FILE* const file = openAppendStream(path);
    if (!file) {
        // Losing the log is worse than losing its place, so the file open so far stays.
        Log::warning("[Log] cannot open the log file " + path + ": " +
                     std::generic_category().message(errno));
        return false;
    }
    Log::setFile(file);
    return true;
}

bool appendText(const std::string& path, std::string_view text) {
    std::FILE* const file = openAppendStream(path);
    if (!file) return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that it runs even after a short write. It also flushes stdio's buffer,
    // so a full disk may show up only here.
    return (std::fclose(file) == 0) && ok;
}

bool renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    DurableWriter::shared().sync({}, {folderOf(to)});
    return true;
}

bool remove(const std::string& path) {
    std::error_code error;
    fs::remove(path, error);
    // Looks at the path itself without following a symlink, so a dangling link that could not be
    // removed still counts as present. A path that was missing from the start gives true.
    const fs::file_status status = fs::symlink_status(path, error);
    return status.type() == fs::file_type::not_found;
}

std::vector<std::string> listFiles(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(dir, error);
    // An error while advancing ends the loop, and the names gathered so far are returned.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        // Separate from the loop's error, so an entry whose type cannot be read is skipped without
        // ending the listing.
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine::io
