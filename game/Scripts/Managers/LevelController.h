#pragma once
// The checkpoint store of a level: every saveable object's record, written to and read from the
// level's two files, and the number of the level in "last". The three files of a checkpoint are one
// unit (engine/io/FileUnit.h), so a kill never leaves a new "last" beside old level files.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <optional>
#include <string>
#include <vector>

namespace Veskal {

class LevelObject;

// The level index of the latest checkpoint.
struct LevelLastCheckpointStruct {
    ENGINE_RECORD(LevelLastCheckpointStruct)
    int n = 0;
    ENGINE_FIELDS(n)
};

class LevelController : public engine::Component {
    ENGINE_COMPONENT(LevelController, engine::Component)

    // The stored form of both checkpoint files: {"List":[...]}.
    struct ListWrapper {
        ENGINE_RECORD(ListWrapper)
        std::vector<std::string> List;
        ENGINE_FIELDS(List)
    };

    std::string filePath;
    std::vector<engine::Ref<LevelObject>> objects;
    ListWrapper addr;
    ListWrapper cont;
    int tmp = -1;

    // Initialises every saveable object, and when `load` is set restores the latest checkpoint; a
    // level whose checkpoint cannot be restored starts fresh and takes a first checkpoint at once.
    void Init(bool load);
    // Finds the saveable objects once; later calls keep the first list.
    void CheckObjects();
    // Takes a checkpoint: asks every object for its record and replaces the three files as one unit.
    // While the level's files could not be read at its start, nothing is written (so the unreadable
    // checkpoint survives) until a later level start reads them.
    void Save();
    // Restores the latest checkpoint; false (and nothing loaded, one warning) otherwise. Files that
    // are there but are no checkpoint (do not parse, disagree in length, one alone, too large, not a
    // regular file) are kept aside as "<file>.damaged"; files that cannot be read (permissions, I/O)
    // are left untouched and hold the level's checkpoints back.
    bool Load();
    // Appends a key and its record.
    void _WriteAllText(const std::string& addr, const std::string& content);
    // The record of the first key equal to `addr`; "" and tmp = -1 when there is none.
    std::string _ReadAllText(const std::string& addr);

    // The path of the file "last": the persistent data folder's path followed directly by "last".
    static std::string LastFilePath();
    // The journal that makes the three files one unit, in the persistent data folder.
    static std::string JournalPath();
    // The content of "last" once an interrupted checkpoint is completed; nullopt when it is missing
    // or cannot be read (one warning for the latter).
    static std::optional<std::string> ReadLastText();

private:
    bool objectsFound_ = false;
    bool unreadable_ = false;
};

} // namespace Veskal
