#pragma once
// Temporary files beside their targets, named ".<target name>.<tag>.<pid>.<n>", shared by the
// atomic writes ("tmp") and the journaled units (the journal's file name as the tag). The tag keeps
// a plain write from ever removing a temporary that a pending journal still needs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// The folder a file lives in, in a form open() accepts ("." for a bare name).
std::string folderOf(const std::string& path);
// Writes all of the data, retrying interrupted and partial writes; false on any other error.
bool writeAll(int fd, const char* data, std::size_t size);
// Writes the whole content to a fresh temporary beside `target` and closes it; the temporary's
// path, or nullopt (and nothing left behind) when any step fails. Nothing is synced here.
std::optional<std::string> writeTemporary(const std::string& target, std::string_view tag, const char* data,
                                          std::size_t size);
// A read-only descriptor of the file at the path, or -1 when there is none; held across its
// replacement, it moves the cost of freeing the old file to whoever closes it.
int holdExisting(const std::string& path);
// True when `name` is a temporary of `tag` for the file `target name` in the same folder.
bool isTemporaryOf(std::string_view name, std::string_view targetName, std::string_view tag);
// Removes the temporaries of `tag` in the folder that belong to no living process: they are what a
// kill between writing and renaming left behind.
void removeStaleTemporaries(const std::string& folder, std::string_view tag);

} // namespace engine::io
