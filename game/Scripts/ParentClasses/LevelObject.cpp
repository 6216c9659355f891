/*
 * Passes the record reads and writes of level objects to one shared controller, which must be set
 * first: without it writes are dropped and reads come back empty.
 */
#include "game/Scripts/ParentClasses/LevelObject.h"

#include "game/Scripts/Managers/LevelController.h"

namespace Veskal {

ENGINE_REGISTER(LevelObject)

engine::Ref<LevelController> LevelObject::lcontroller;

void LevelObject::SetLevelController(LevelController* lc) { lcontroller = lc; }

void LevelObject::_WriteAllText(const std::string& addr, const std::string& content) {
    if (LevelController* lc = lcontroller.get()) lc->_WriteAllText(addr, content);
}

std::string LevelObject::_ReadAllText(const std::string& addr) {
    LevelController* lc = lcontroller.get();
    return lc ? lc->_ReadAllText(addr) : std::string();
}

std::string LevelObject::readRecordText(const std::string& key, bool& found) {
    LevelController* lc = lcontroller.get();
    found = false;
    if (!lc) return {};
    std::string text = lc->_ReadAllText(key);
    // Empty text cannot tell a missing record from an empty one, so the sign of `tmp`, checked
    // straight after the read, decides.
    found = lc->tmp >= 0;
    if (!found)
        engine::Log::warning("[LevelObject] no record under '" + key + "'; '" + name() +
                             "' keeps its state.");
    return text;
}

} // namespace Veskal
