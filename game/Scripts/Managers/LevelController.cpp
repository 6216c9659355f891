#include "game/Scripts/Managers/LevelController.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/data/PlainJson.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {

ENGINE_REGISTER(LevelController)

std::string LevelController::LastFilePath() { return AppSettings::savePathCompact() + "last"; }

void LevelController::Init(bool load) {
    engine::Scene* scene = gameObject().scene();
    filePath = engine::io::join(AppSettings::savePathCompact(), scene ? scene->name() : std::string());
    addr = ListWrapper();
    cont = ListWrapper();
    CheckObjects();
    for (auto& ref : objects)
        if (LevelObject* o = ref.get()) o->Init();
    if (SoundManager* sm = engine::findObjectOfType<SoundManager>()) sm->PresetVolume();
    if (load && !Load()) {
        // Without a usable checkpoint the level starts fresh, as a first visit does.
        Save();
    }
}

void LevelController::CheckObjects() {
    if (objectsFound_) return;
    objectsFound_ = true;
    for (LevelObject* o : engine::findObjectsOfType<LevelObject>()) objects.emplace_back(o);
}

void LevelController::Save() {
    addr.List.clear();
    cont.List.clear();
    LevelObject::SetLevelController(this);
    CheckObjects();
    for (auto& ref : objects)
        if (LevelObject* o = ref.get()) o->Save();

    std::string last;
    if (GameController* gc = engine::findObjectOfType<GameController>()) {
        LevelLastCheckpointStruct l;
        l.n = gc->currentlevel;
        last = engine::data::toJson(l);
    } else {
        engine::Log::info("[LevelController] no GameController; \"last\" is left as it was.");
    }
    // Written within this call, each file replaced atomically, in the order "last", keys, records.
    writeFile(LastFilePath(), last);
    writeFile(filePath + "_a", engine::data::toJson(addr));
    writeFile(filePath + "_c", engine::data::toJson(cont));
}

void LevelController::writeFile(const std::string& path, const std::string& text) {
    if (text.empty()) return;
    if (!engine::io::writeTextAtomic(path, text)) engine::Log::error("[LevelController] cannot write " + path);
}

bool LevelController::Load() {
    addr.List.clear();
    cont.List.clear();
    ListWrapper keys, records;
    auto keysText = engine::io::readText(filePath + "_a");
    auto recordsText = engine::io::readText(filePath + "_c");
    if (!keysText || !recordsText || !engine::data::fromJson(*keysText, keys) ||
        !engine::data::fromJson(*recordsText, records) || keys.List.size() != records.List.size()) {
        engine::Log::warning("[LevelController] the checkpoint of '" + filePath +
                             "' is missing or damaged; the level starts fresh.");
        return false;
    }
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
    for (std::size_t i = 0; i < addr.List.size(); ++i)
        if (addr.List[i] == a) {
            tmp = static_cast<int>(i);
            return i < cont.List.size() ? cont.List[i] : std::string();
        }
    tmp = -1;
    return {};
}

} // namespace Veskal
