/*
 * Checks how the player's choices are stored, loaded and turned into texts and voice banks. A case
 * may write the settings file first, then creates the Settings component, which loads the file at
 * once, and afterwards sets values, saves or loads again. Language numbers and labels go through
 * setters that fall back on unknown input, and the chosen language decides which tables the line
 * lookups read. The last part runs the whole path through the boot scene, from a stored file to a
 * loaded level, a shown subtitle and the file written after the level.
 */
#include "support/EngineFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/render/Display.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/UI/SubtitleController.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace Veskal;
using ::testing::HasSubstr;

namespace {

class SettingsTest : public testsupport::EngineTest {
protected:
    std::string dataFile() const { return io::join(io::persistentDataPath(), "data.json"); }
    // Has to come before create() if the component is to start with these values, since creation
    // reads the file.
    void store(const std::string& text) { ASSERT_TRUE(io::writeTextAtomic(dataFile(), text)); }
    // A Settings on an "Engine" object, created (and so loaded) now.
    Settings& create() {
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        return e.addComponent<Settings>();
    }
    bool bank(const char* name) { return audio::AudioSystem::current()->isBankLoaded(name); }
};

// The file the issue's run stores: Russian voice, German subtitles, Polish menus, level 3.
constexpr const char* kStored =
    R"({"Width":1024,"Height":768,"Fullscreen":false,"level":3,"volume":0.25,"lang":1,"sublang":2,"menulang":1,"gamepad":false})";

TEST_F(SettingsTest, TheFileRoundTripsAndComesBackAtTheNextLoad) {
    store(kStored);
    Settings& s = create();
    EXPECT_EQ(s.level, 3);
    // Voice and text languages are numbered apart: 1 is Russian as lang but Polish as menulang.
    EXPECT_EQ(s.Language(), Lang::ru);
    EXPECT_EQ(s.SubLanguage(), SubLang::ge);
    EXPECT_EQ(s.MenuLanguage(), SubLang::pl);
    EXPECT_FALSE(s.gamepad);
    EXPECT_EQ(render::Display::fullScreen(), false);
    // Saving unchanged values must give back the same text byte for byte, so a new, renamed or
    // reordered field fails here.
    s.SaveGData();
    EXPECT_EQ(*io::readText(dataFile()), kStored) << "every field in declaration order";

    s.level = 7;
    s.SetSubLanguage("Español");
    s.SaveGData();
    // Cleared in memory only, so the 7 checked below can come from nowhere but the file.
    s.level = 0;
    const auto back = s.LoadGData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->sublang, 5);
    EXPECT_EQ(s.SubLanguage(), SubLang::esp);
}

TEST_F(SettingsTest, WithoutAUsableFileTheDefaultsApplyAndTheNextSaveReplacesIt) {
    // Null stands for no file. The others are empty, no JSON, no object, or an object with a field
    // of the wrong type: a string for level, a number for gamepad, a fraction for Width. One bad
    // field is enough for the load to be refused.
    const std::vector<const char*> damaged = {
        nullptr,
        "",
        "garbage",
        "[1,2]",
        R"({"level":"3"})",
        R"({"gamepad":1,"lang":0})",
        R"({"Width":1920.5})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text ? text : "no file");
        if (text)
            store(text);
        else
            io::remove(dataFile());
        Settings& s = create();
        // Values away from the defaults, so the failed load has to put them back: level 9 to 0 and
        // Russian to English.
        s.level = 9;
        s.SetLanguage(1);
        // Creation has already tried the same file and may have warned, so the log is emptied to
        // count the second load alone. A missing file is normal and gives no warning.
        log_->clear();
        EXPECT_FALSE(s.LoadGData());
        EXPECT_EQ(log_->count(LogLevel::Warning), text ? 1 : 0);
        EXPECT_EQ(s.Language(), Lang::en);
        EXPECT_EQ(s.SubLanguage(), SubLang::none);
        EXPECT_EQ(s.MenuLanguage(), SubLang::en);
        EXPECT_EQ(s.level, 0);
        EXPECT_TRUE(s.gamepad);
        EXPECT_TRUE(s.sSuka);
        EXPECT_EQ(s.sWidth, render::Display::nativeResolution().width);
        EXPECT_EQ(s.sHeight, render::Display::nativeResolution().height);
        s.SaveGData();
        EXPECT_TRUE(s.LoadGData());
        // Destroyed at once, so the next round starts with a single, newly created Engine object.
        destroyImmediate(s.gameObject());
    }
}

TEST_F(SettingsTest, CreationTurnsVSyncOffSets90FpsAndShowsEnglishUntilTheNextLoad) {
    store(kStored);
    Settings& s = create();
    EXPECT_EQ(Time::vSyncCount(), 0);
    EXPECT_EQ(Time::targetFrameRate(), 90);
    EXPECT_EQ(s.SubLanguage(), SubLang::ge) << "the stored language is kept";
    // The choice and the tables are apart here: German is already the subtitle language while the
    // lines still come from the English tables. Loading again brings in the German and Polish
    // ones.
    EXPECT_EQ(s.getSubLine("i_need_a_key"), "Boy: I need a key.");
    EXPECT_EQ(s.getMenuLine("Continue"), "Continue");
    s.LoadGData();
    EXPECT_EQ(s.getSubLine("i_need_a_key"), "Junge: Ich brauche einen Schlüssel.");
    EXPECT_EQ(s.getMenuLine("Continue"), "Kontynuuj");
}

TEST_F(SettingsTest, VolumeReadsFullWhateverIsStored) {
    Settings& s = create();
    // The setter's 0 reaches the file, but the getter answers 1 all the same, so a test of the
    // stored volume has to look at the file.
    s.Volume(0);
    EXPECT_EQ(s.Volume(), 1.0f);
    s.SaveGData();
    EXPECT_THAT(*io::readText(dataFile()), HasSubstr(R"("volume":0.0,)"));
}

TEST_F(SettingsTest, LanguageLabelsMapBothWaysAndUnknownOnesFallBack) {
    // A label's place is its enum value, from 0 for English to 9 for 正體字. Moving one would change
    // what the numbers in stored files mean.
    const char* labels[] = {"English", "Polski",     "Deutsch", "Русский", "Français",
                            "Español", "Українська", "日本語",  "简化字",  "正體字"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Settings::labelLanguage(labels[i]), static_cast<SubLang>(i)) << labels[i];
        EXPECT_EQ(Settings::languageLabel(static_cast<SubLang>(i)), labels[i]);
    }
    Settings& s = create();
    struct Case {
        const char* label;
        SubLang subs, menu;
    };
    // Unknown labels turn subtitles off but put menus into English. Matching minds the case, so
    // "deutsch" is unknown. "English" comes last to show that subtitles can be English by choice
    // and not only none.
    const Case cases[] = {{"Deutsch", SubLang::ge, SubLang::ge},
                          {"None", SubLang::none, SubLang::en},
                          {"deutsch", SubLang::none, SubLang::en},
                          {"", SubLang::none, SubLang::en},
                          {"English", SubLang::en, SubLang::en}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        s.SetSubLanguage(std::string_view(c.label));
        s.SetMenuLanguage(std::string_view(c.label));
        EXPECT_EQ(s.SubLanguage(), c.subs);
        EXPECT_EQ(s.MenuLanguage(), c.menu);
    }
    struct Number {
        int n;
        SubLang subs, menu;
    };
    // The range is 0 to 9, tried at both ends and one step outside. The 10 follows the 9, so its
    // fallback has to replace a language that was really set.
    for (const Number& c : {Number{-1, SubLang::none, SubLang::en}, Number{0, SubLang::en, SubLang::en},
                            Number{9, SubLang::cht, SubLang::cht}, Number{10, SubLang::none, SubLang::en}}) {
        s.SetSubLanguage(c.n);
        s.SetMenuLanguage(c.n);
        EXPECT_EQ(s.SubLanguage(), c.subs) << c.n;
        EXPECT_EQ(s.MenuLanguage(), c.menu) << c.n;
    }
}

TEST_F(SettingsTest, TheVoiceLanguageSwitchesTheVoiceBank) {
    Settings& s = create();
    s.bankEn = "VO_EN";
    s.bankRu = "VO_RU";
    struct Case {
        std::function<void()> set;
        Lang lang;
    };
    // The cases alternate between the two languages, so each has to swap the banks. Any number
    // here but 0 gives Russian, 7 included. As a label only "Russian" does, while "Русский", a
    // valid label for subtitles and menus, ends in English.
    const Case cases[] = {
        {[&] { s.SetLanguage(1); }, Lang::ru},         {[&] { s.SetLanguage(0); }, Lang::en},
        {[&] { s.SetLanguage(7); }, Lang::ru},         {[&] { s.SetLanguage("English"); }, Lang::en},
        {[&] { s.SetLanguage("Russian"); }, Lang::ru}, {[&] { s.SetLanguage("Русский"); }, Lang::en}};
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(s.Language(), c.lang);
        EXPECT_EQ(bank("VO_RU"), c.lang == Lang::ru);
        EXPECT_EQ(bank("VO_EN"), c.lang == Lang::en);
        // The bank being loaded is not enough: its sample data must be loaded too.
        EXPECT_TRUE(audio::AudioSystem::current()->sampleDataLoaded(c.lang == Lang::ru ? "VO_RU" : "VO_EN"));
    }
}

TEST_F(SettingsTest, SubLinesNameTheirSpeakerByTheFirstMatchingKey) {
    Settings& s = create();
    s.subKeys.List = {"boy_l2_01",         "cowboy_l2_02", "SUBTITLE_outro_03",
                      "SUBTITLE_l9_15_06", "l3_silent",    "l3_rain"};
    // Lines belong to keys by position, so both lists need the same length and order; the same
    // holds for the face lists below.
    s.subLines.List = {"Hello.", "Howdy.", "The end.", "Attention.", "", "Rain."};
    s.faceKeys.List = {"boy_", "cowboy_", "L9", "kosmos"};
    s.faceLines.List = {"Boy", "Cowboy", "Radio", "Cosmos"};
    struct Case {
        const char* key;
        const char* line;
    };
    // The speaker is put before the line. "SUBTITLE_l9_15_06" finds its speaker although the face
    // key is written "L9", and the outro line gets "Cosmos" although its key does not contain
    // "kosmos". A line without a matching face stands alone, and an empty line or an unknown key
    // gives an empty text.
    const Case cases[] = {
        {"boy_l2_01", "Boy: Hello."},
        {"cowboy_l2_02", "Boy: Howdy."}, // "boy_" stands before "cowboy_" and is contained in it
        {"SUBTITLE_outro_03", "Cosmos: The end."},
        {"SUBTITLE_l9_15_06", "Radio: Attention."},
        {"l3_silent", ""},
        {"l3_rain", "Rain."},
        {"unknown", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(s.getSubLine(c.key), c.line) << c.key;
    // The unknown key was asked for after "l3_rain", so a lookup that finds nothing leaves the
    // earlier line in place.
    EXPECT_EQ(s.tmpsubline, "Rain.") << "the last line looked up";
}

TEST_F(SettingsTest, TheTablesFollowTheLanguagesAndSubtitlesCanBeOff) {
    Settings& s = create();
    // With -1 the language is none and a key that has a line in other languages gives an empty
    // text.
    s.SetSubLanguage(-1);
    EXPECT_EQ(s.getSubLine("i_need_a_key"), "");
    s.SetSubLanguage(3);
    EXPECT_EQ(s.getSubLine("i_need_a_key"), "Мальчик: Мне нужен ключ.");
    s.SetSubLanguage(7);
    EXPECT_EQ(s.getSubLine("SUBTITLE_outro_01"), "宇宙: すべての光には時がある。");
    s.SetMenuLanguage(4);
    EXPECT_EQ(s.getMenuLine("NewGame"), "Nouvelle partie");
    EXPECT_EQ(s.getMenuLine("NoSuchKey"), "");
    // Neither switched-off subtitles nor an unknown menu key counts as an error, so the log stays
    // free of warnings throughout.
    EXPECT_EQ(log_->count(LogLevel::Warning), 0);
}

TEST_F(SettingsTest, EveryTableIsParallelToItsKeysAndEveryVoiceLineHasASubtitle) {
    Settings& s = create();
    // Copies taken before the languages change, so each table is measured against the same key
    // lists.
    const std::vector<std::string> subKeys = s.subKeys.List, faceKeys = s.faceKeys.List,
                                   menuKeys = s.menuKeys.List;
    // Starts at -1 because the table for no subtitles must have its full length too; the menus
    // fall back to English there.
    for (int lang = -1; lang <= 9; ++lang) {
        SCOPED_TRACE(lang);
        s.SetSubLanguage(lang);
        s.SetMenuLanguage(lang);
        EXPECT_EQ(s.subLines.List.size(), subKeys.size());
        EXPECT_EQ(s.faceLines.List.size(), faceKeys.size());
        EXPECT_EQ(s.menuLines.List.size(), menuKeys.size());
    }
    // A voice line's key is its programmer instrument's name, or the event's name for an unnamed one.
    s.SetSubLanguage(0);
    for (const auto& file : std::filesystem::directory_iterator(io::join(io::dataPath(), "audio/banks"))) {
        SCOPED_TRACE(file.path().string());
        const auto text = io::readText(file.path().string());
        ASSERT_TRUE(text);
        const auto json = nlohmann::json::parse(*text);
        // A bank without events, or an event without instruments, counts as an empty list and is
        // passed over.
        for (const auto& event : json.value("events", nlohmann::json::array()))
            for (const auto& inst : event.value("instruments", nlohmann::json::array())) {
                if (inst["type"] != "programmer") continue;
                std::string key = inst["name"];
                const std::string path = event["path"];
                // The name is what follows the last slash: "event:/VO/Boy/i_need_a_key" gives
                // "i_need_a_key".
                if (key.empty()) key = path.substr(path.rfind('/') + 1);
                // Keys with "_EndSub" are left out, so they need no subtitle.
                if (key.find("_EndSub") != std::string::npos) continue;
                EXPECT_NE(s.getSubLine(key), "") << key;
            }
    }
}

// Scene flow with a stored file: the run of the issue.
class StoredChoices : public SettingsTest {
protected:
    bool runUntil(const std::function<bool()>& done, int limit = 400) { return stepUntil(done, limit); }
    bool levelReady(const std::string& level) {
        return runUntil([&] {
            Scene* scene = SceneManager::activeScene();
            GameController* gc = findObjectOfType<GameController>();
            return scene && scene->name() == level && SceneManager::isLoaded("Character") && gc &&
                   !gc->loadcheckpoint && io::exists(io::join(io::persistentDataPath(), level + "_a"));
        });
    }
};

TEST_F(StoredChoices, ContinueGoesToTheStoredLevelWithTheStoredLanguagesAndKeepsThemAfterTheLevel) {
    store(kStored);
    ASSERT_TRUE(SceneManager::loadScene("Boot"));
    GameController& gc = *findObjectOfType<GameController>();
    // Without a last-level file, continuing has only the settings to go by, and their level 3
    // leads to 4_Tube.
    ASSERT_FALSE(io::exists(LevelController::LastFilePath()));
    gc.LoadLevel();
    EXPECT_EQ(gc.currentscene, "4_Tube");
    ASSERT_TRUE(levelReady("4_Tube"));
    EXPECT_TRUE(bank("VO_RU"));
    EXPECT_FALSE(bank("VO_EN"));

    // The level's subtitle field, linked to its sound registry, while a grey-box line plays.
    SoundManager& sm = *findObjectOfType<SoundManager>();
    GameObject& field = GameObject::create("Subtitles");
    ui::Text& text = field.addComponent<ui::Text>();
    SubtitleController& subs = field.addComponent<SubtitleController>();
    // Text, subtitle controller and sound manager are linked before the line plays, so one step is
    // enough to bring its subtitle onto the field.
    subs.SubZone = &text;
    sm._subtitleController = &subs;
    AudioEvent line("event:/VO/Boy/i_need_a_key");
    line.Init();
    line.Play(0);
    engine().step();
    EXPECT_EQ(text.text, "Junge: Ich brauche einen Schlüssel.");

    // A newly reached level writes the file with every stored choice; a lower one writes nothing.
    const std::string reached =
        R"({"Width":1024,"Height":768,"Fullscreen":false,"level":4,"volume":0.25,"lang":1,"sublang":2,"menulang":1,"gamepad":false})";
    // Finishing level 3 reaches 4, which is above the stored 3, so the file is written. Comparing
    // the whole text shows that only the level changed.
    gc.nextLevel(true);
    ASSERT_TRUE(levelReady("5_Fest"));
    EXPECT_EQ(*io::readText(dataFile()), reached);
    // From 1 the next level is 2, below the stored 4: 3_Buzz is loaded, but the file must stay as
    // it was.
    gc.currentlevel = 1;
    gc.nextLevel(true);
    ASSERT_TRUE(levelReady("3_Buzz"));
    EXPECT_EQ(*io::readText(dataFile()), reached);
}

} // namespace
