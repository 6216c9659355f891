#include "engine/io/FileUnit.h"

#include "engine/core/Log.h"
#include "engine/io/DurableWriter.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Temporaries.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace engine::io {
namespace {

// A journal names a handful of paths; anything larger is not one.
constexpr std::size_t journalFileLimit = std::size_t{64} << 10;
constexpr std::string_view journalHeader = "unit 1";
constexpr std::string_view journalEnd = "end";

struct Entry {
    std::string temporary;
    std::string target;
};

std::string absolute(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// The journal's entries; nullopt unless it is whole and each entry renames a temporary of this unit
// onto its neighbour, so a damaged journal can never move other files.
std::optional<std::vector<Entry>> parseJournal(std::string_view text, std::string_view tag) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() < 2 || lines.front() != journalHeader || lines.back() != journalEnd) return std::nullopt;
    std::vector<Entry> entries;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const auto tab = lines[i].find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        Entry e{std::string(lines[i].substr(0, tab)), std::string(lines[i].substr(tab + 1))};
        if (parentPath(e.temporary) != parentPath(e.target) ||
            !isTemporaryOf(fileName(e.temporary), fileName(e.target), tag))
            return std::nullopt;
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<std::string> foldersOf(const std::string& journalPath, const std::vector<std::string>& targets) {
    std::vector<std::string> folders{folderOf(journalPath)};
    for (const std::string& target : targets)
        if (std::find(folders.begin(), folders.end(), folderOf(target)) == folders.end())
            folders.push_back(folderOf(target));
    return folders;
}

// Moves every temporary into place (one already moved is skipped), then removes the journal if there
// is one and queues durability. False, with the journal kept for a later attempt, when a rename fails.
bool rollForward(const std::string& journalPath, const std::vector<Entry>& entries, bool journaled) {
    std::vector<std::string> targets;
    std::vector<int> replaced;
    const auto hold = [&](const std::string& path) {
        if (const int fd = holdExisting(path); fd >= 0) replaced.push_back(fd);
    };
    for (const Entry& e : entries) {
        hold(e.target);
        if (::rename(e.temporary.c_str(), e.target.c_str()) != 0 && errno != ENOENT) {
            const int error = errno;
            for (const int fd : replaced) ::close(fd);
            Log::warning("[FileUnit] cannot move " + e.temporary + " to " + e.target + ": " +
                         std::generic_category().message(error) + "; the unit stays pending in " +
                         journalPath);
            return false;
        }
        targets.push_back(e.target);
    }
    if (journaled) {
        hold(journalPath);
        ::unlink(journalPath.c_str());
    }
    std::vector<std::string> folders = foldersOf(journalPath, targets);
    DurableWriter::shared().sync(std::move(targets), std::move(folders), std::move(replaced));
    return true;
}

void removeAll(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) ::unlink(e.temporary.c_str());
}

} // namespace

bool replaceTogether(const std::string& journalPath, std::span<const FileContent> files) {
    if (!recoverUnit(journalPath)) return false;
    const std::string tag = fileName(journalPath);
    std::vector<std::string> targets;
    for (const FileContent& f : files) targets.push_back(f.path);
    for (const std::string& folder : foldersOf(journalPath, targets)) removeStaleTemporaries(folder, tag);

    std::vector<Entry> entries;
    std::string journal = std::string(journalHeader) + "\n";
    for (const FileContent& f : files) {
        // A file that already holds its new content is in the unit as it stands; most checkpoints
        // of a level change only the records, and a unit of one file needs no journal.
        const ReadResult current = readFile(f.path, f.content.size());
        if (current.status == ReadStatus::Ok && current.content == f.content) continue;
        const auto temporary = writeTemporary(f.path, tag, f.content.data(), f.content.size());
        if (!temporary) {
            removeAll(entries);
            Log::error("[FileUnit] cannot write " + f.path + "; no file of the unit is replaced");
            return false;
        }
        entries.push_back({absolute(*temporary), absolute(f.path)});
        journal += entries.back().temporary + "\t" + entries.back().target + "\n";
    }
    if (entries.size() <= 1) return rollForward(journalPath, entries, false);
    journal += std::string(journalEnd) + "\n";
    // The journal appears whole or not at all: this rename is the commit point.
    const auto journalTemporary = writeTemporary(journalPath, tag, journal.data(), journal.size());
    if (!journalTemporary || ::rename(journalTemporary->c_str(), journalPath.c_str()) != 0) {
        if (journalTemporary) ::unlink(journalTemporary->c_str());
        removeAll(entries);
        Log::error("[FileUnit] cannot write the journal " + journalPath +
                   "; no file of the unit is replaced");
        return false;
    }
    return rollForward(journalPath, entries, true);
}

bool recoverUnit(const std::string& journalPath) {
    const ReadResult read = readFile(journalPath, journalFileLimit);
    if (read.status == ReadStatus::Missing) return true;
    if (read.status != ReadStatus::Ok) {
        Log::warning("[FileUnit] the journal " + journalPath + " is not read (" + read.problem +
                     "); its unit stays pending");
        return false;
    }
    const auto entries = parseJournal(read.content, fileName(journalPath));
    if (!entries) {
        Log::warning("[FileUnit] the journal " + journalPath +
                     " is damaged; it is removed and its files stay");
        ::unlink(journalPath.c_str());
        return true;
    }
    if (!rollForward(journalPath, *entries, true)) return false;
    Log::info("[FileUnit] completed the unit that an interrupted run left in " + journalPath);
    return true;
}

} // namespace engine::io
