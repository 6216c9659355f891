#pragma once
// The checkpoint store of a level: every saveable object's record, written to and read from the
// level's two files, and the number of the level in "last".

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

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

    // Initialises every saveable object, and when `load` is set restores the latest checkpoint.
    void Init(bool load);
    // Finds the saveable objects once; later calls keep the first list.
    void CheckObjects();
    // Takes a checkpoint: asks every object for its record and writes the three files.
    void Save();
    // Restores the latest checkpoint; false (and nothing loaded) when the files are missing, do not
    // parse, or disagree in length.
    bool Load();
    // Appends a key and its record.
    void _WriteAllText(const std::string& addr, const std::string& content);
    // The record of the first key equal to `addr`; "" and tmp = -1 when there is none.
    std::string _ReadAllText(const std::string& addr);

    // The path of the file "last": the persistent data folder's path followed directly by "last".
    static std::string LastFilePath();

private:
    static void writeFile(const std::string& path, const std::string& text);
    bool objectsFound_ = false;
};

} // namespace Veskal
