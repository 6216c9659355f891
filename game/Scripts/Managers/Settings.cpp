#include "game/Scripts/Managers/Settings.h"

#include "engine/core/Log.h"
#include "engine/data/PlainJson.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/Scripts/Other/AppSettings.h"

namespace Veskal {

ENGINE_REGISTER(Settings)

GameData Settings::gData() const {
    GameData d;
    d.Width = sWidth;
    d.Height = sHeight;
    d.Fullscreen = sSuka;
    d.level = level;
    d.volume = volume;
    d.lang = static_cast<int>(language);
    d.sublang = static_cast<int>(sub_language);
    d.menulang = static_cast<int>(menu_language);
    d.gamepad = gamepad;
    return d;
}

void Settings::SaveGData() {
    std::string path = engine::io::join(AppSettings::dataPathCompact(), gameDataFileName);
    if (!engine::io::writeTextAtomic(path, engine::data::toJson(gData())))
        engine::Log::error("[Settings] cannot write " + path);
}

} // namespace Veskal
