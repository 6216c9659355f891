/*
 * Turns the stored settings record into live state and back, and looks up texts in parallel lists.
 * LoadGData reads the record and passes it to apply, which goes through the setters so that voice
 * bank, text tables and screen mode follow the values; gData gathers the same members again for
 * SaveGData. A text is found by its key's index in a key list, read at that index in the list of
 * the current language. The key lists are loaded in awake, so lookups before it find nothing.
 */
#include "game/Scripts/Managers/Settings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/PlainJson.h"
#include "engine/data/Resources.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Display.h"
#include "game/Scripts/Other/AppSettings.h"

#include <algorithm>
#include <array>

namespace Veskal {

ENGINE_REGISTER(Settings)

namespace {

// Drop-down labels in the order of the language numbers, English first.
constexpr std::array<std::string_view, 10> kLabels = {"English",  "Polski",  "Deutsch",    "Русский",
                                                      "Français", "Español", "Українська", "日本語",
                                                      "简化字",   "正體字"};
// The position in this array and in kLabels is the numeric value of SubLang, so all three must
// keep the same order: index 2 is "Deutsch", "GE" and SubLang::ge.
constexpr std::array<std::string_view, 10> kSuffixes = {"EN",  "PL",  "GE",  "RU",  "FRA",
                                                        "ESP", "UKR", "JAP", "CHS", "CHT"};

// The game's own rate; the display's refresh is not waited for.
constexpr int kFrameRate = 90;

// The element at the index of the first key equal to `key`; "" when the key or its line is absent.
std::string lineOf(const std::vector<std::string>& keys, const std::vector<std::string>& lines,
                   std::string_view key) {
    const auto it = std::find(keys.begin(), keys.end(), key);
    const auto i = static_cast<std::size_t>(it - keys.begin());
    // The line list may be shorter than the key list: a key at index 5 with only 5 lines gives ""
    // instead of reading past the end.
    return it == keys.end() || i >= lines.size() ? std::string() : lines[i];
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

SubLang Settings::labelLanguage(std::string_view label) {
    const auto it = std::find(kLabels.begin(), kLabels.end(), label);
    return it == kLabels.end() ? SubLang::none : static_cast<SubLang>(it - kLabels.begin());
}

std::string_view Settings::languageLabel(SubLang lang) {
    const int i = static_cast<int>(lang);
    return i < 0 || i >= static_cast<int>(kLabels.size()) ? "None" : kLabels[static_cast<std::size_t>(i)];
}

std::string_view Settings::tableSuffix(SubLang lang) {
    // SubLang::none is -1 and fails the range check before the cast to an unsigned index, which
    // would turn it into a huge number.
    const int i = static_cast<int>(lang);
    return i < 0 || i >= static_cast<int>(kSuffixes.size()) ? "Empty"
                                                            : kSuffixes[static_cast<std::size_t>(i)];
}

Settings::ListWrapper Settings::table(std::string_view name) {
    ListWrapper out;
    const auto text = engine::data::Resources::text(name);
    if (!text || !engine::data::fromJson(*text, out))
        engine::Log::warning("[Settings] the text table '" + std::string(name) +
                             "' is missing or not a {\"List\":[...]} of texts");
    return out;
}

void Settings::awake() {
    // This applies the stored languages first; the English tables loaded below then replace the
    // lines but not the language members. With a stored sublang of 3, sub_language stays ru while
    // subLines holds "subEN" until the next LoadGData.
    LoadGData();
    engine::Time::setVSyncCount(0);
    engine::Time::setTargetFrameRate(kFrameRate);
    // The stored languages' lines come back at the next LoadGData (every scene's sound manager).
    subKeys = table("subKeys");
    menuKeys = table("menuKeys");
    faceKeys = table("faceKeys");
    subLines = table("subEN");
    menuLines = table("menuEN");
    faceLines = table("faceEN");
}

GameData Settings::newGameData() {
    GameData d;
    const engine::render::Resolution display = engine::render::Display::nativeResolution();
    d.Width = display.width;
    d.Height = display.height;
    return d;
}

std::optional<GameData> Settings::LoadGData() {
    AppSettings::MakeFolders();
    const std::string path = engine::io::join(AppSettings::dataPathCompact(), gameDataFileName);
    std::optional<GameData> stored;
    if (engine::io::exists(path)) {
        // Parsing goes into a separate record that is copied to stored only on success, so a
        // half-read file cannot mix with the defaults. A file that does not exist, as on a first
        // start, gives no warning.
        GameData d = newGameData();
        const auto text = engine::io::readText(path);
        if (text && engine::data::fromJson(*text, d))
            stored = d;
        else
            engine::Log::warning(
                "[Settings] " + path +
                " does not hold the settings record; the defaults apply until the next save");
    }
    // The defaults are applied here too, but the result stays empty, which lets a caller tell them
    // from stored values.
    apply(stored.value_or(newGameData()));
    return stored;
}

void Settings::apply(const GameData& d) {
    SetLanguage(d.lang);
    SetSubLanguage(d.sublang);
    SetMenuLanguage(d.menulang);
    volume = d.volume;
    level = d.level;
    gamepad = d.gamepad;
    sWidth = d.Width;
    sHeight = d.Height;
    sSuka = d.Fullscreen;
    SetResolution(d.Width, d.Height, d.Fullscreen);
}

GameData Settings::gData() const {
    GameData d;
    d.Width = sWidth;
    d.Height = sHeight;
    d.Fullscreen = sSuka;
    d.level = level;
    d.volume = volume;
    // The enums are stored as their numbers and survive the round trip: no subtitles is written as
    // -1, which SetSubLanguage maps back to none because it lies outside 0..9.
    d.lang = static_cast<int>(language);
    d.sublang = static_cast<int>(sub_language);
    d.menulang = static_cast<int>(menu_language);
    d.gamepad = gamepad;
    return d;
}

void Settings::SaveGData() {
    const std::string path = engine::io::join(AppSettings::dataPathCompact(), gameDataFileName);
    if (!engine::io::writeTextAtomic(path, engine::data::toJson(gData())))
        engine::Log::error("[Settings] cannot write " + path);
}

void Settings::SetLanguage(int lang) {
    const bool russian = lang != 0;
    // Without a current audio system just the language member changes, and no bank is loaded until
    // a later call. The other bank is unloaded before this one is loaded, and an empty bank name
    // skips its step.
    if (engine::audio::AudioSystem* audio = engine::audio::AudioSystem::current()) {
        const std::string& off = russian ? bankEn : bankRu;
        const std::string& on = russian ? bankRu : bankEn;
        if (!off.empty() && audio->isBankLoaded(off)) audio->unloadBank(off);
        if (!on.empty()) audio->loadBank(on, true);
    }
    language = russian ? Lang::ru : Lang::en;
}

void Settings::SetLanguage(std::string_view label) { SetLanguage(label == "Russian" ? 1 : 0); }

void Settings::SetSubLanguage(int lang) {
    // Out-of-range numbers become none before the suffix is chosen: 12 gives -1 and loads
    // "subEmpty" and "faceEmpty". Both lists change together, so speaker names stay in the
    // language of the subtitles.
    const SubLang l = lang >= 0 && lang <= 9 ? static_cast<SubLang>(lang) : SubLang::none;
    const std::string suffix(tableSuffix(l));
    subLines = table("sub" + suffix);
    faceLines = table("face" + suffix);
    sub_language = l;
}

void Settings::SetSubLanguage(std::string_view label) {
    SetSubLanguage(static_cast<int>(labelLanguage(label)));
}

void Settings::SetMenuLanguage(int lang) {
    // 0 is already English, so it can share the fallback with out-of-range numbers, including the
    // -1 that labelLanguage gives for an unknown label.
    const SubLang l = lang >= 1 && lang <= 9 ? static_cast<SubLang>(lang) : SubLang::en;
    menuLines = table("menu" + std::string(tableSuffix(l)));
    menu_language = l;
}

void Settings::SetMenuLanguage(std::string_view label) {
    SetMenuLanguage(static_cast<int>(labelLanguage(label)));
}

void Settings::SetResolution(int Width, int Height, bool full) {
    sWidth = Width;
    sHeight = Height;
    sSuka = full;
    engine::render::Display::setResolution(Width, Height, full);
}

std::string Settings::getSubLine(const std::string& sound) {
    const auto key = std::find(subKeys.List.begin(), subKeys.List.end(), sound);
    if (key == subKeys.List.end()) return "";
    // The member keeps the last line looked up; a key missing from subKeys returns earlier and
    // leaves it unchanged.
    tmpsubline = lineOf(subKeys.List, subLines.List, sound);
    if (tmpsubline.empty()) return "";
    // The first entry of faceKeys that fits decides the speaker, so the order of that table
    // matters when a key contains several names. A key that fits none returns its line without a
    // prefix.
    for (std::size_t i = 0; i < faceKeys.List.size(); ++i) {
        const std::string& speaker = faceKeys.List[i];
        // These two groups of keys get their speaker by rule, as the key need not contain the
        // name: "SUBTITLE_outro_1" matches the entry "kosmos", and its line is prefixed with the
        // name at the same index of faceLines.
        if (contains(sound, speaker) || (contains(sound, "SUBTITLE_outro_") && speaker == "kosmos") ||
            (contains(sound, "SUBTITLE_l9_15_06") && speaker == "L9")) {
            const std::string name = i < faceLines.List.size() ? faceLines.List[i] : std::string();
            return name + ": " + tmpsubline;
        }
    }
    return tmpsubline;
}

std::string Settings::getMenuLine(const std::string& key) const {
    return lineOf(menuKeys.List, menuLines.List, key);
}

} // namespace Veskal
