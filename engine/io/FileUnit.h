#pragma once
// Several files replaced as one unit, as a database commits: each new file is written complete
// beside its old one, then a journal naming the pairs is written (the commit point), then the files
// are renamed into place and the journal is removed. A process killed after the journal is whole
// leaves it behind, and recoverUnit rolls it forward; one killed before leaves every old file.
// Durability (fsync of the files and folders) runs on the DurableWriter, as for single writes.
//
// Journal format, one line each: "unit 1", then "<temporary>\t<target>" per file (absolute
// paths), then "end". A journal without its "end" line was cut short and commits nothing.

#include <span>
#include <string>

namespace engine::io {

struct FileContent {
    std::string path;
    std::string content;
};

// Replaces the files (each in an existing folder) as one unit named by the journal's path; the
// journal's file name tags the unit's temporaries. Completes a pending unit of the same journal
// first, and removes the unit's stale temporaries from the files' folders. False (one warning or
// error) when the unit was not committed; the old files are then all in place.
bool replaceTogether(const std::string& journalPath, std::span<const FileContent> files);
// Rolls forward a unit that a killed process committed but did not finish, or drops a journal that
// was cut short; call it before reading any file of the unit. False (with one warning) when a
// pending unit is still there afterwards, because its journal or a rename could not be done.
bool recoverUnit(const std::string& journalPath);

} // namespace engine::io
