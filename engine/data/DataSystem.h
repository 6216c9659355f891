#pragma once
// The data module's part in an engine. Created before every other module (lowest order), it points
// the file layer at the engine's folders, opens the log file, reads the project settings, forgets
// cached resources and installs the scene source, so core itself reads no files; it closes the log
// file when the engine goes. It has no frame hooks.

#include "engine/core/Engine.h"

namespace engine::data {

class DataSystem final : public System {
public:
    explicit DataSystem(Engine& engine);
    ~DataSystem() override;

private:
    bool logToFile_;
};

} // namespace engine::data
