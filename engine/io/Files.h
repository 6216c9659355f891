#pragma once
// Whole-file reads, atomic whole-file writes and small folder operations; nothing here throws.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// No size limit: for the game's own data files. A user file always names the limit of its kind.
inline constexpr std::size_t noSizeLimit = std::numeric_limits<std::size_t>::max();
// The limit of an input recording (hours of input fit in a few MB).
inline constexpr std::size_t replayFileLimit = std::size_t{64} << 20;

enum class ReadStatus {
    Ok,
    Missing,    // nothing at the path (or a folder on the way is missing)
    Unreadable, // there, but opening or reading failed (permissions, I/O)
    NotRegular, // a folder, FIFO, socket or device: refused unread, so a FIFO cannot block the reader
    TooLarge,   // larger than the limit of its kind: refused unread
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content; // the whole file when status is Ok
    std::string problem; // why it was not read, for a log line ("" when Ok or Missing)
};

// True when something exists at the path (a dangling symlink does not count).
bool exists(const std::string& path);
// True when the path is a folder (or a symlink to one).
bool isDirectory(const std::string& path);
// Creates the folder and its missing parents; true when the folder exists afterwards.
bool createDirectories(const std::string& path);
// The one read function: the whole content of a regular file of at most maxBytes. It opens without
// blocking and checks the kind and size before reading, so FIFOs, devices and oversized files are
// refused unread. It logs nothing; the caller decides what a failure means.
ReadResult readFile(const std::string& path, std::size_t maxBytes = noSizeLimit);
// readFile's content, or nullopt; one warning when the file is there but was not read.
std::optional<std::string> readText(const std::string& path, std::size_t maxBytes = noSizeLimit);
// readText as bytes.
std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path,
                                                   std::size_t maxBytes = noSizeLimit);
// Replaces the file through a temporary in the same folder and a rename, so a killed process leaves
// the old or the new file; the fsyncs that make it durable run on the DurableWriter, and a read right
// after the call sees the new content. On failure the old file is untouched, no temporary remains
// and the result is false. The folder must exist. Stale temporaries of the folder go first.
bool writeTextAtomic(const std::string& path, std::string_view content);
// writeTextAtomic for bytes.
bool writeBytesAtomic(const std::string& path, std::span<const std::uint8_t> content);
// Appends to the file, creating it when missing; true when all of the text was written.
bool appendText(const std::string& path, std::string_view text);
// Opens a regular file for appending, creating it when missing, without blocking on a FIFO or
// device; null with errno set (ENXIO for a FIFO without a reader, EINVAL for any other file that
// is not a regular one).
std::FILE* openAppendStream(const std::string& path);
// Sends the log to this file as well (appending; a FIFO or other non-regular file is refused with one
// warning, and the file open so far keeps receiving lines); empty closes it.
bool openLogFile(const std::string& path);
// Renames a file within its file system and queues the folder's sync; false when it did not move.
bool renameFile(const std::string& from, const std::string& to);
// Removes a file or an empty folder; true when nothing is at the path afterwards.
bool remove(const std::string& path);
// Sorted names (not paths) of the regular files directly in the folder; empty when it is missing.
std::vector<std::string> listFiles(const std::string& dir);

namespace testing {
// Makes the next atomic write fail after n bytes of its temporary, as a crash mid-write would.
void failNextWriteAfterBytes(std::size_t n);
} // namespace testing

} // namespace engine::io
