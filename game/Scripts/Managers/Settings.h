#pragma once
// The player's choices (voice, subtitle and menu language, volume, gamepad, screen), the highest level
// reached, and the text tables of subtitles, speaker names and menu texts. It sits on the object
// tagged "Engine", stores its state in "data.json" (persistent data folder) as a GameData record, and
// answers the text lookups of the subtitle controller and the localised menu texts.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veskal {

// The voice language: which voice bank is loaded.
enum class Lang { en = 0, ru = 1 };
// The subtitle and menu language; `none` means no subtitles (menus never take it).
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

// The content of "data.json". Width and Height take the display's own size when a record is made by
// Settings (newGameData); the numbers here only stand in where no display is known.
struct GameData {
    ENGINE_RECORD(GameData)
    int Width = 1280;
    int Height = 720;
    bool Fullscreen = true;
    int level = 0;
    float volume = 0;
    int lang = 0;
    int sublang = -1;
    int menulang = 0;
    bool gamepad = true;
    ENGINE_FIELDS(Width, Height, Fullscreen, level, volume, lang, sublang, menulang, gamepad)
};

class Settings : public engine::Component {
    ENGINE_COMPONENT(Settings, engine::Component)

    // The form of every text-table resource: {"List":[...]}.
    struct ListWrapper {
        ENGINE_RECORD(ListWrapper)
        std::vector<std::string> List;
        ENGINE_FIELDS(List)
    };

    Lang language = Lang::en;
    SubLang sub_language = SubLang::none;
    SubLang menu_language = SubLang::en;
    // The stored volume; the game's sounds do not follow it (see Volume).
    float volume = 0;
    int level = 0;
    bool gamepad = true;
    int sWidth = 1280;
    int sHeight = 720;
    bool sSuka = true;
    std::string bankEn;
    std::string bankRu;
    std::string gameDataFileName = "data.json";
    ListWrapper subKeys, subLines;
    ListWrapper menuKeys, menuLines;
    ListWrapper faceKeys, faceLines;
    std::string tmpsubline;
    ENGINE_FIELDS(bankEn, bankRu, gameDataFileName)

    // Loads "data.json" (or the defaults), switches vertical sync off, sets 90 frames per second and
    // loads the key lists with the English lines.
    void awake() override;

    // Applies "data.json" and returns it; without a usable file applies the defaults and returns none
    // (a file that does not parse or has fields of the wrong type counts as missing, with one warning).
    std::optional<GameData> LoadGData();
    // Writes the current choices to "data.json", replacing the file atomically.
    void SaveGData();
    // The record SaveGData writes.
    GameData gData() const;

    // The voice language by number (anything but 0 is Russian) or by label ("Russian", else English):
    // unloads the other voice bank and loads this one with its sample data.
    void SetLanguage(int lang);
    void SetLanguage(std::string_view label);
    // The subtitle language by number (outside 0..9: none) or by label (unknown: none): loads its
    // subtitle and speaker lists.
    void SetSubLanguage(int lang);
    void SetSubLanguage(std::string_view label);
    // The menu language by number (outside 1..9: English) or by label (unknown: English).
    void SetMenuLanguage(int lang);
    void SetMenuLanguage(std::string_view label);
    // Stores the screen mode and sets it (nothing changes when it is already in force).
    void SetResolution(int Width, int Height, bool full);

    // The subtitle of a key in the subtitle language, prefixed with "<speaker>: " when the key names a
    // speaker; "" when the key has no line, its line is empty, or subtitles are off.
    std::string getSubLine(const std::string& sound);
    // The menu text of a key in the menu language; "" for a key that is not in the table.
    std::string getMenuLine(const std::string& key) const;

    // The volume the game plays at: always full, whatever is stored.
    float Volume() const { return 1.0f; }
    void Volume(float v) { volume = v; }
    Lang Language() const { return language; }
    SubLang SubLanguage() const { return sub_language; }
    SubLang MenuLanguage() const { return menu_language; }

    // The language of a drop-down label ("English", "Polski", ... "正體字"); none for any other text.
    static SubLang labelLanguage(std::string_view label);
    // The label of a language; "None" for none.
    static std::string_view languageLabel(SubLang lang);
    // The resource suffix of a language ("EN", "PL", ...; "Empty" for none).
    static std::string_view tableSuffix(SubLang lang);

private:
    // The defaults: the display's own size, full screen, English voice and menus, no subtitles.
    static GameData newGameData();
    void apply(const GameData& data);
    // A text-table resource; an empty list (one warning from the resources) when it is missing.
    static ListWrapper table(std::string_view name);
};

} // namespace Veskal
