/*
 * Checks how banks get into the audio system and out again, and what a caller sees of their
 * contents. The fixture has loaded "Test" and "VoiceEn" before a test body runs, so the tests look
 * up events by path, load further good and bad banks, and read the outcome from result codes,
 * handles and the log. Handles turn invalid as soon as their bank is unloaded, while the callbacks
 * for the ended instances wait for the next frame. The log is shared by the whole test, so exact
 * counts depend on what was asked for earlier in it.
 */
#include "AudioFixture.h"

using namespace audiotest;

namespace {

class Banks : public AudioTest {};

TEST_F(Banks, DescriptionCarriesTheBankData) {
    EventDescription d;
    ASSERT_EQ(audio().getEvent("event:/Music/Theme", &d), Result::Ok);
    EXPECT_EQ(d.path(), "event:/Music/Theme");
    EXPECT_EQ(d.bankName(), "Test");
    EXPECT_FALSE(d.is3D());
    EXPECT_FALSE(d.isOneShot());
    EXPECT_EQ(d.length(), 1000);
    EXPECT_EQ(d.sustainPoint(), 500);
    EXPECT_EQ(d.fadeOut(), 250);
    ASSERT_EQ(d.parameterCount(), 2);
    ParameterDescription p;
    ASSERT_TRUE(d.parameter("Depth", &p));
    EXPECT_EQ(p.minimum, -10);
    EXPECT_EQ(p.defaultValue, -10); // no default given: the minimum

    // The same description handle is filled again by each lookup, so the checks below concern the
    // newest event. The -1 read further down means the event has no sustain point.
    ASSERT_EQ(audio().getEvent("event:/SFX/Step", &d), Result::Ok);
    EXPECT_TRUE(d.is3D());
    EXPECT_TRUE(d.isOneShot());
    EXPECT_EQ(d.minimumDistance(), 1);
    EXPECT_EQ(d.maximumDistance(), 11);
    EXPECT_EQ(d.sustainPoint(), -1);

    ASSERT_EQ(audio().getEvent("event:/VO/Late", &d), Result::Ok);
    InstrumentDescription in;
    ASSERT_TRUE(d.instrument(0, &in));
    EXPECT_EQ(in.kind, InstrumentKind::Programmer);
    EXPECT_EQ(in.name, "l1_hello");
    EXPECT_EQ(in.start, 250);
    // The event has one instrument, so index 1 is just past the end and is refused.
    EXPECT_FALSE(d.instrument(1, &in));

    EventInstance i;
    ASSERT_EQ(d.createInstance(&i), Result::Ok);
    EXPECT_EQ(d.instanceCount(), 1);
    EXPECT_EQ(i.description(), d);
}

// Three rounds ask for the same two bad paths, and the later getEvent asks once more. A count of 1
// for each message therefore shows that the warning is kept per path and not per call.
TEST_F(Banks, UnknownOrEmptyPathGivesAnInvalidInstanceAndOneWarningPerPath) {
    for (int n = 0; n < 3; ++n) {
        EventInstance bad = audio().createInstance("event:/No/Such");
        EXPECT_FALSE(bad.isValid());
        EXPECT_EQ(bad.start(), Result::InvalidHandle);
        EXPECT_EQ(bad.setParameter("Intensity", 1), Result::InvalidHandle);
        EXPECT_EQ(bad.release(), Result::InvalidHandle);
        EXPECT_FALSE(audio().createInstance("").isValid());
    }
    EventDescription d;
    EXPECT_EQ(audio().getEvent("event:/No/Such", &d), Result::EventNotFound);
    EXPECT_FALSE(d.isValid());
    EXPECT_FALSE(d.is3D());
    EXPECT_EQ(log_->count("[AudioSystem] no loaded bank has the event 'event:/No/Such'"), 1);
    EXPECT_EQ(log_->count("[AudioSystem] an event was asked for with an empty path"), 1);
    // A frame runs before the count, so an instance left waiting by the failed calls would have
    // had its chance to appear.
    frame();
    EXPECT_EQ(audio().instanceCount(), 0);
}

struct BadBank {
    const char* name;
    const char* place; // what the log line must name besides the file
};

class MalformedBank : public AudioTest, public ::testing::WithParamInterface<BadBank> {};

TEST_P(MalformedBank, FailsItsLoadNamingFileAndPlace) {
    EXPECT_EQ(audio().loadBank(GetParam().name), Result::FileBad);
    EXPECT_FALSE(audio().isBankLoaded(GetParam().name));
    // A bank that fails must not leave this event behind in a playable state.
    EXPECT_FALSE(audio().createInstance("event:/A").isValid());
    bool named = false;
    // One single log line has to carry the file name, the place and the prefix. Other lines may
    // stand beside it, because the flag stays true once a match is found.
    for (const engine::LogLine& l : log_->lines())
        named = named || (l.message.find(std::string(GetParam().name) + ".json") != std::string::npos &&
                          l.message.find(GetParam().place) != std::string::npos &&
                          l.message.starts_with("[AudioSystem]"));
    EXPECT_TRUE(named) << "no log line names " << GetParam().name << ".json and " << GetParam().place;
}

// Indices in the places count from zero, so events[1] is the second event. Each bank name also
// becomes the test's name, which googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedBank,
    ::testing::Values(BadBank{"NotJson", "line 2, column"},
                      BadBank{"BadStart", "events[1].instruments[0].start"},
                      BadBank{"BadType", "events[0].instruments[0].type"},
                      BadBank{"BadKey", "events[0].lenght"}, BadBank{"BadPath", "snapshots[0].path"},
                      BadBank{"HugeNumber", "line 3, column"},
                      BadBank{"FloatRange", "events[0].maxDistance: expected a finite number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Banks, NamesThatWouldLeaveTheBankFolderAreRefusedWithOneWarning) {
    for (const char* name : {"../project/tags", "/etc/passwd", "sub\\Test", ""}) {
        // Clearing the log each round makes the line count belong to this name alone. The result
        // is the same as for a bank that does not exist, so the log line is what tells a refusal
        // from an absent file.
        log_->clear();
        EXPECT_EQ(audio().loadBank(name), Result::FileNotFound) << name;
        EXPECT_EQ(log_->lines().size(), 1u) << name;
        EXPECT_EQ(log_->count("[AudioSystem] refused asset name"), 1) << name;
    }
}

TEST_F(Banks, MissingAndRepeatedLoads) {
    EXPECT_EQ(audio().loadBank("NoSuchBank"), Result::FileNotFound);
    EXPECT_TRUE(log_->contains("[AudioSystem] bank 'NoSuchBank' not found"));
    EXPECT_EQ(audio().loadBank("Test"), Result::AlreadyLoaded);
    EXPECT_FALSE(audio().sampleDataLoaded("Test"));
    // Asking again with sample data still answers AlreadyLoaded, yet the sample data does get
    // loaded. The result code alone does not tell whether the call changed anything.
    EXPECT_EQ(audio().loadBank("Test", true), Result::AlreadyLoaded);
    EXPECT_TRUE(audio().sampleDataLoaded("Test"));
    EXPECT_EQ(audio().unloadSampleData("Test"), Result::Ok);
    EXPECT_FALSE(audio().sampleDataLoaded("Test"));
    EXPECT_EQ(audio().unloadBank("NoSuchBank"), Result::NotLoaded);

    // A path loaded already keeps its first bank; the rest of the second bank loads.
    EXPECT_EQ(audio().loadBank("Duplicate"), Result::Ok);
    EXPECT_TRUE(log_->contains("event:/VO/Line is loaded already"));
    EventDescription d;
    audio().getEvent("event:/VO/Line", &d);
    EXPECT_EQ(d.bankName(), "Test");
    EXPECT_TRUE(audio().createInstance("event:/Dup/Own").isValid());
}

TEST_F(Banks, BanksMarkedForTheStartAreLoadedWithTheSystem) {
    // The fixture never loads this bank itself, so it must have come in while the engine was
    // starting.
    EXPECT_TRUE(audio().isBankLoaded("Boot"));
    EXPECT_TRUE(audio().createInstance("event:/UI/Jingle").isValid());
}

TEST_F(Banks, UnloadStopsItsInstancesAndMakesThemInvalid) {
    EventInstance line = play("event:/VO/Line");
    // This event does not belong to "Test", so it has to survive the unload and be the one
    // instance left at the end.
    EventInstance jingle = play("event:/UI/Jingle");
    EventDescription d;
    audio().getEvent("event:/VO/Line", &d);
    // The first update already asks for the recording, so a sound is held when the bank goes.
    frame(2);
    ASSERT_EQ(audio().soundCount(), 1);

    EXPECT_EQ(audio().unloadBank("Test"), Result::Ok);
    EXPECT_FALSE(line.isValid());
    EXPECT_FALSE(d.isValid());
    EXPECT_EQ(line.stop(StopMode::Immediate), Result::InvalidHandle);
    EXPECT_FALSE(audio().createInstance("event:/VO/Line").isValid());
    EXPECT_TRUE(jingle.isValid());

    frame();
    // The callback still hears the end of the line, so the recording is released.
    EXPECT_EQ(callsOf(CallbackType::DestroyProgrammerSound).size(), 1u);
    // Both instances write to the same list of calls, so a count of 1 also shows that the jingle
    // was not destroyed.
    EXPECT_EQ(callsOf(CallbackType::Destroyed).size(), 1u);
    EXPECT_EQ(audio().soundCount(), 0);
    EXPECT_EQ(audio().instanceCount(), 1);

    EXPECT_EQ(audio().loadBank("Test"), Result::Ok);
    // Loading the bank again brings the paths back but must not revive old handles. A caller has
    // to look the event up anew.
    EXPECT_FALSE(line.isValid());
    EXPECT_FALSE(d.isValid());
}

} // namespace
