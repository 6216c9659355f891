#pragma once
// Whole-file reads, atomic whole-file writes and small folder operations; nothing here throws.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// True when something exists at the path (a dangling symlink does not count).
bool exists(const std::string& path);
// True when the path is a folder (or a symlink to one).
bool isDirectory(const std::string& path);
// Creates the folder and its missing parents; true when the folder exists afterwards.
bool createDirectories(const std::string& path);
// The whole content of a regular file, or nullopt when it is missing or unreadable.
std::optional<std::string> readText(const std::string& path);
// The whole content of a regular file as bytes, or nullopt when it is missing or unreadable.
std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);
// Replaces the file through a synced temporary in the same folder and a rename; on failure
// the old file is untouched, no temporary remains and the result is false. The folder must exist.
bool writeTextAtomic(const std::string& path, std::string_view content);
// writeTextAtomic for bytes.
bool writeBytesAtomic(const std::string& path, std::span<const std::uint8_t> content);
// Appends to the file, creating it when missing; true when all of the text was written.
bool appendText(const std::string& path, std::string_view text);
// Removes a file or an empty folder; true when nothing is at the path afterwards.
bool remove(const std::string& path);
// Sorted names (not paths) of the regular files directly in the folder; empty when it is missing.
std::vector<std::string> listFiles(const std::string& dir);

namespace testing {
// Makes the next atomic write fail after n bytes of its temporary, as a crash mid-write would.
void failNextWriteAfterBytes(std::size_t n);
} // namespace testing

} // namespace engine::io
