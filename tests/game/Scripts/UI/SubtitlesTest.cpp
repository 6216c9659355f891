/*
 * Checks the subtitle lines shown while voice sounds play and the menu texts that follow the
 * chosen language. Sound names are reported to the SubtitleController, which looks up the line in
 * the current language, keeps it in Lines and writes the joined lines to the text field.
 * TextLocaliser instead looks up its own Line key and reads the language from the Settings on the
 * "Engine" object. The tests step the engine by hand, so the time passed is known.
 */
#include "support/EngineFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/UI/MenuVersionLabel.h"
#include "game/Scripts/UI/SubtitleController.h"
#include "game/Scripts/UI/TextLocaliser.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace Veskal;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Subtitles : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& e = GameObject::create("Engine");
        e.setTag("Engine");
        settings = &e.addComponent<Settings>();
        settings->SetSubLanguage(0);
        GameObject& field = GameObject::create("Subtitles");
        text = &field.addComponent<ui::Text>();
        // Lets the first test see that the controller empties the field when it starts.
        text->text = "placeholder";
        subs = &field.addComponent<SubtitleController>();
        subs->SubZone = text;
        engine().step();
    }
    void seconds(float s) {
        // A quarter second is exact in a float, so seconds(61) makes exactly 244 steps.
        for (float t = 0; t < s; t += 0.25f) engine().step(0.25);
    }

    Settings* settings = nullptr;
    ui::Text* text = nullptr;
    SubtitleController* subs = nullptr;
};

constexpr const char* kKey = "Boy: I need a key.";
constexpr const char* kOutro = "Cosmos: Every light has its time.";

// The lines are A, B, A. Ending A removes the first copy and leaves B, A. An end for an unknown
// name or for a line already gone changes nothing.
TEST_F(Subtitles, OverlappingLinesStackAndEachEndTakesOneCopy) {
    EXPECT_EQ(text->text, "") << "emptied at start";
    subs->ReportSound("i_need_a_key");
    subs->ReportSound("SUBTITLE_outro_01");
    subs->ReportSound("i_need_a_key");
    subs->ReportSound("not_in_the_table");
    EXPECT_EQ(text->text, std::string(kKey) + "\n" + kOutro + "\n" + kKey);
    subs->ReportSoundEnd("i_need_a_key");
    EXPECT_THAT(subs->Lines, ElementsAre(kOutro, kKey));
    subs->ReportSoundEnd("not_in_the_table");
    subs->ReportSoundEnd("SUBTITLE_outro_01");
    subs->ReportSoundEnd("SUBTITLE_outro_01");
    EXPECT_EQ(text->text, kKey);
}

TEST_F(Subtitles, ALineWhoseEndIsLostGoesAfterSixtySecondsOfGameTime) {
    subs->ReportSound("i_need_a_key");
    // The end is looked up in the language of that moment. The German text isn't in Lines, so the
    // English line stays until its time is up.
    settings->SetSubLanguage(2);
    subs->ReportSoundEnd("i_need_a_key");
    EXPECT_THAT(subs->Lines, ElementsAre(kKey)) << "the end names the German line";
    Time::setTimeScale(0);
    seconds(70);
    EXPECT_THAT(subs->Lines, ElementsAre(kKey)) << "paused";
    Time::setTimeScale(1);
    seconds(61);
    EXPECT_THAT(subs->Lines, IsEmpty());
    EXPECT_EQ(text->text, "");
}

// The first report's removal is due at 60 s and the second's at 90 s. At 61 s the second copy must
// still be there, and at 91 s it is gone.
TEST_F(Subtitles, EachRemovalTakesTheCopyItsOwnReportAdded) {
    subs->ReportSound("i_need_a_key");
    seconds(30);
    subs->ReportSoundEnd("i_need_a_key");
    subs->ReportSound("i_need_a_key"); // a later report of the same line
    seconds(31);
    EXPECT_THAT(subs->Lines, ElementsAre(kKey)) << "the first report's removal finds its copy gone";
    seconds(30);
    EXPECT_THAT(subs->Lines, IsEmpty());
}

TEST_F(Subtitles, WithoutTheEngineObjectNothingShowsAndNothingFails) {
    destroyImmediate(settings->gameObject());
    GameObject& field = GameObject::create("Other");
    ui::Text& other = field.addComponent<ui::Text>();
    auto& lonely = field.addComponent<SubtitleController>();
    lonely.SubZone = &other;
    auto& localised = field.addComponent<TextLocaliser>();
    localised.Line = "Continue";
    // The pointer is shared by all localisers and could still point to the Settings just
    // destroyed.
    TextLocaliser::sets = nullptr;
    lonely.ReportSound("i_need_a_key");
    lonely.ReportSoundEnd("i_need_a_key");
    seconds(1);
    EXPECT_THAT(lonely.Lines, IsEmpty());
    EXPECT_EQ(other.text, "");
}

class Localised : public Subtitles {
protected:
    TextLocaliser& localiser(const char* line) {
        GameObject& g = GameObject::create(line);
        // Inactive until Line is set, so the text is already right when the object is first shown,
        // without a step.
        g.setActive(false);
        g.addComponent<ui::Text>();
        auto& l = g.addComponent<TextLocaliser>();
        l.Line = line;
        g.setActive(true);
        return l;
    }
    static const std::string& shown(TextLocaliser& l) { return l.getComponent<ui::Text>()->text; }
};

TEST_F(Localised, FollowsTheMenuLanguageWithin32Frames) {
    TextLocaliser::sets = nullptr;
    TextLocaliser& l = localiser("Continue");
    engine().step();
    EXPECT_EQ(shown(l), "Continue");
    // The extra steps at the end of each round shift the next change against the localiser's
    // checking cycle. The limit of 40 ends the loop if the text never changes, and the check for
    // 32 then fails.
    for (int start = 0; start < 32; start += 7) {
        SCOPED_TRACE(start);
        // Switching between two languages makes sure each round changes the text, which the loop
        // below waits for.
        const SubLang to = settings->MenuLanguage() == SubLang::pl ? SubLang::ge : SubLang::pl;
        settings->SetMenuLanguage(static_cast<int>(to));
        int frames = 0;
        const std::string before = shown(l);
        while (shown(l) == before && frames < 40) {
            engine().step();
            ++frames;
        }
        EXPECT_LE(frames, 32);
        EXPECT_EQ(shown(l), to == SubLang::pl ? "Kontynuuj" : "Fortsetzen");
        for (int i = 0; i < start; ++i) engine().step();
    }
    l.gameObject().setActive(false);
    settings->SetMenuLanguage(5);
    l.gameObject().setActive(true);
    EXPECT_EQ(shown(l), "Continuar") << "applied again when shown";
}

TEST_F(Localised, TheControlsSummaryShowsTenRowsAndUnknownKeysShowNothing) {
    settings->SetMenuLanguage(2);
    EXPECT_EQ(shown(localiser("%OHPLSNO%")),
              "Links\nRechts\nHoch\nRunter\nRennen\nSpringen\nLampe\nBenutzen\nWerfen\nPause");
    EXPECT_EQ(shown(localiser("NoSuchKey")), "");
}

TEST_F(Localised, TheVersionLabelShowsTheProgramsVersion) {
    GameObject& g = GameObject::create("Version");
    ui::Text& label = g.addComponent<ui::Text>();
    g.addComponent<MenuVersionLabel>();
    engine().step();
    EXPECT_EQ(label.text, "Version: 0.1.0");
}

} // namespace
