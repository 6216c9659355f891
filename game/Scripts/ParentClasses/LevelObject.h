#pragma once
// Base of every object whose state belongs to a checkpoint.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/PlainJson.h"

#include <string>

namespace Veskal {

class LevelController;

class LevelObject : public engine::Component {
    ENGINE_COMPONENT(LevelObject, engine::Component)

    // The controller that is currently saving or loading.
    static engine::Ref<LevelController> lcontroller;
    static void SetLevelController(LevelController* lc);

    // Computes the key (and subscribes to what the object needs); once per level start.
    virtual void Init() {}
    // Reads the record filed under the key and restores the state.
    virtual void Load() {}
    // Builds the record and files it under the key, exactly once.
    virtual void Save() {}

    // Files a record under a key in the checkpoint in the making.
    void _WriteAllText(const std::string& addr, const std::string& content);
    // The record filed under the key ("" when there is none).
    std::string _ReadAllText(const std::string& addr);

protected:
    // Files `record` as plain-record JSON under `key`.
    template <class R>
    void WriteRecord(const std::string& key, const R& record) {
        _WriteAllText(key, engine::data::toJson(record));
    }
    // Reads the record under `key` into `record`; false (with one warning naming the key) when the
    // key is absent or the record does not parse, and then `record` is left as it was.
    template <class R>
    bool ReadRecord(const std::string& key, R& record) {
        bool found = false;
        std::string text = readRecordText(key, found);
        if (!found) return false;
        if (!engine::data::fromJson(text, record)) {
            engine::Log::warning("[LevelObject] the record of '" + key + "' does not parse; '" + name() +
                                 "' keeps its state.");
            return false;
        }
        return true;
    }

private:
    std::string readRecordText(const std::string& key, bool& found);
};

} // namespace Veskal
