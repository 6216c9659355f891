#pragma once
// The player's choices and the highest level reached, stored in "data.json". This step holds what
// the scene flow needs: the level, and writing the file; languages, text tables and the screen
// arrive with the settings.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>

namespace Veskal {

enum class Lang { en = 0, ru = 1 };
enum class SubLang {
    none = -1,
    en = 0,
    pl = 1,
    ge = 2,
    ru = 3,
    fra = 4,
    esp = 5,
    ukr = 6,
    jap = 7,
    chs = 8,
    cht = 9
};

// The content of "data.json".
struct GameData {
    ENGINE_RECORD(GameData)
    int Width = 1280;
    int Height = 720;
    bool Fullscreen = true;
    int level = 0;
    float volume = 1;
    int lang = 0;
    int sublang = -1;
    int menulang = 0;
    bool gamepad = true;
    ENGINE_FIELDS(Width, Height, Fullscreen, level, volume, lang, sublang, menulang, gamepad)
};

class Settings : public engine::Component {
    ENGINE_COMPONENT(Settings, engine::Component)

    Lang language = Lang::en;
    SubLang sub_language = SubLang::none;
    SubLang menu_language = SubLang::en;
    // The stored master volume, 0..1; full until the player chooses another.
    float volume = 1;
    int level = 0;
    bool gamepad = true;
    int sWidth = 1280;
    int sHeight = 720;
    bool sSuka = true;
    std::string bankEn;
    std::string bankRu;
    std::string gameDataFileName = "data.json";
    ENGINE_FIELDS(bankEn, bankRu, gameDataFileName)

    // The master volume the game's sounds play at.
    float Volume() const { return volume; }
    // Writes the current choices to "data.json", replacing the file.
    void SaveGData();
    // The record SaveGData writes.
    GameData gData() const;
};

} // namespace Veskal
