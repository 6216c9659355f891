/*
 * Collects the state of a level's saveable objects into two parallel lists, keys and records, and
 * moves those lists to and from disk. Init finds and initialises the objects, then restores the
 * checkpoint or takes a first one. Save and Load hand this controller to LevelObject before they
 * call the objects; _WriteAllText and _ReadAllText give access to the lists. Init sets the path
 * that Save and Load build their file names from, so it has to run first.
 */
#include "game/Scripts/Managers/LevelController.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/data/PlainJson.h"
#include "engine/io/FileUnit.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {

ENGINE_REGISTER(LevelController)

namespace {

// A level file holds one short record per saveable object: a few kB, far below this.
constexpr std::size_t checkpointFileLimit = std::size_t{4} << 20;
// "last" holds one number.
constexpr std::size_t lastFileLimit = std::size_t{64} << 10;

} // namespace

std::string LevelController::LastFilePath() { return AppSettings::savePathCompact() + "last"; }

std::string LevelController::JournalPath() {
    return engine::io::join(AppSettings::savePathCompact(), "checkpoint.journal");
}

std::optional<std::string> LevelController::ReadLastText() {
    // Finishing an interrupted replacement has to precede the read, or the number could belong to
    // a different checkpoint than the level files.
    engine::io::recoverUnit(JournalPath());
    return engine::io::readText(LastFilePath(), lastFileLimit);
}

void LevelController::Init(bool load) {
    engine::Scene* scene = gameObject().scene();
    filePath = engine::io::join(AppSettings::savePathCompact(), scene ? scene->name() : std::string());
    addr = ListWrapper();
    cont = ListWrapper();
    CheckObjects();
    // Objects are initialised before the Load below, so that their Init cannot overwrite restored
    // state.
    for (auto& ref : objects)
        if (LevelObject* o = ref.get()) o->Init();
    if (SoundManager* sm = engine::findObjectOfType<SoundManager>()) sm->PresetVolume();
    // After a read error Load has set unreadable_, so the Save below returns at once and the files
    // stay; after a missing or damaged checkpoint it writes new ones.
    if (load && !Load()) {
        // Without a usable checkpoint the level starts fresh, as a first visit does.
        Save();
    }
}

void LevelController::CheckObjects() {
    if (objectsFound_) return;
    // The flag is set even when the search finds nothing, so objects that appear later do not join
    // the list; those gone since are skipped by the null checks in the loops.
    objectsFound_ = true;
    for (LevelObject* o : engine::findObjectsOfType<LevelObject>()) objects.emplace_back(o);
}

void LevelController::Save() {
    if (unreadable_) {
        engine::Log::info("[LevelController] no checkpoint of '" + filePath +
                          "' is taken: its files could not be read at the level start.");
        return;
    }
    // The lists must start empty because _WriteAllText only appends: a leftover entry would come
    // before the new one, and _ReadAllText would return the old record.
    addr.List.clear();
    cont.List.clear();
    LevelObject::SetLevelController(this);
    CheckObjects();
    for (auto& ref : objects)
        if (LevelObject* o = ref.get()) o->Save();

    std::vector<engine::io::FileContent> files;
    if (GameController* gc = engine::findObjectOfType<GameController>()) {
        LevelLastCheckpointStruct l;
        l.n = gc->currentlevel;
        files.push_back({LastFilePath(), engine::data::toJson(l)});
    } else {
        engine::Log::info("[LevelController] no GameController; \"last\" is left as it was.");
    }
    files.push_back({filePath + "_a", engine::data::toJson(addr)});
    files.push_back({filePath + "_c", engine::data::toJson(cont)});
    // Replaced within this call as one unit; durability follows on the background writer.
    engine::io::replaceTogether(JournalPath(), files);
}

bool LevelController::Load() {
    addr.List.clear();
    cont.List.clear();
    unreadable_ = false;
    engine::io::recoverUnit(JournalPath());
    const std::string paths[] = {filePath + "_a", filePath + "_c"};
    const engine::io::ReadResult reads[] = {engine::io::readFile(paths[0], checkpointFileLimit),
                                            engine::io::readFile(paths[1], checkpointFileLimit)};
    // Both results are checked for read errors before any file is renamed, so one unreadable file
    // also keeps its partner in place.
    for (const engine::io::ReadResult& read : reads)
        if (read.status == engine::io::ReadStatus::Unreadable) {
            // A read error says nothing about the checkpoint itself: it stays as it is for a later start.
            unreadable_ = true;
            engine::Log::warning("[LevelController] the checkpoint of '" + filePath + "' cannot be read (" +
                                 read.problem +
                                 "); the level starts fresh and takes no checkpoint, so the files "
                                 "stay untouched until a later start reads them.");
            return false;
        }
    if (reads[0].status == engine::io::ReadStatus::Missing &&
        reads[1].status == engine::io::ReadStatus::Missing) {
        engine::Log::warning("[LevelController] no checkpoint of '" + filePath +
                             "'; the level starts fresh.");
        return false;
    }
    ListWrapper keys, records;
    // Parsing happens only when both files were read, and the lists must pair up by index: 3 keys
    // with 2 records count as damaged. If one file is missing, just the other is renamed.
    if (reads[0].status != engine::io::ReadStatus::Ok || reads[1].status != engine::io::ReadStatus::Ok ||
        !engine::data::fromJson(reads[0].content, keys) ||
        !engine::data::fromJson(reads[1].content, records) || keys.List.size() != records.List.size()) {
        for (int i = 0; i < 2; ++i)
            if (reads[i].status != engine::io::ReadStatus::Missing)
                engine::io::renameFile(paths[i], paths[i] + ".damaged");
        engine::Log::warning(
            "[LevelController] the checkpoint of '" + filePath +
            "' is damaged; its files are kept aside as \"<file>.damaged\" and the level starts fresh.");
        return false;
    }
    // The members are filled only after every check has passed, so a failed load leaves them
    // empty.
    addr = std::move(keys);
    cont = std::move(records);
    LevelObject::SetLevelController(this);
    CheckObjects();
    for (auto& ref : objects)
        if (LevelObject* o = ref.get()) o->Load();
    return true;
}

void LevelController::_WriteAllText(const std::string& a, const std::string& content) {
    addr.List.push_back(a);
    cont.List.push_back(content);
}

std::string LevelController::_ReadAllText(const std::string& a) {
    // tmp receives the index of the hit: with the keys "door", "lamp", "door", a search for "door"
    // stops at 0.
    for (std::size_t i = 0; i < addr.List.size(); ++i)
        if (addr.List[i] == a) {
            tmp = static_cast<int>(i);
            return i < cont.List.size() ? cont.List[i] : std::string();
        }
    tmp = -1;
    return {};
}

} // namespace Veskal
