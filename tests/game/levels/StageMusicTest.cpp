// The music-stage controllers of the levels: each one's reports and times against the parameter values
// it sends, read back from the level's music instances, and what a checkpoint brings back.

#include "support/EngineFixture.h"

#include "engine/audio/EventInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/_Music/Music_Controller.h"
#include "game/levels/10_Greenhouse/L10_ebanismusiccontroller.h"
#include "game/levels/11_Zoo/L5_ebanismusiccontroller.h"
#include "game/levels/11_Zoo/l5_ebanismusiccontroller2.h"
#include "game/levels/13_Undercity/L13_MechMusic.h"
#include "game/levels/13_Undercity/l13_emuz.h"
#include "game/levels/14_MilitaryBase/l14_emuz.h"
#include "game/levels/6_Clinic/L6_ebanismusiccontroller.h"
#include "game/levels/8_Bank/L8_ebanismusiccontroller.h"

#include <gmock/gmock.h>
#include <string>
#include <vector>

using namespace engine;
using namespace Veskal;

namespace {

// A level scene built in code: the checkpoint store, the sound manager, the music with the level's
// events as its tracks, and the boy (tag "Player"). Time runs at the game's 90 frames a second.
class StageMusic : public testsupport::EngineTest {
protected:
    void level(const std::string& scene, const std::vector<std::string>& events) {
        SceneManager::createScene(scene);
        GameObject::create("GlobalController").addComponent<SoundManager>();
        lc = &GameObject::create("Store").addComponent<LevelController>();
        lc->gameObject().setTag("LevelController");
        mc = &GameObject::create("Music").addComponent<Music_Controller>();
        for (const std::string& e : events) mc->_tracks.emplace_back(e);
        GameObject& b = GameObject::create("Boy");
        b.setTag("Player");
        boy = &b.transform();
        start = Time::timeAsDouble();
    }
    template <class T>
    T& controller() {
        T& c = GameObject::create("Stages").addComponent<T>();
        c.muz = mc;
        return c;
    }
    // Runs frames until `seconds` of game time have passed since the level was built.
    void until(double seconds) {
        while (Time::timeAsDouble() - start < seconds - 1e-6) frames(1);
    }
    float sent(const char* name, int track = 0) {
        float v = -1;
        mc->getTrack(track)->instance.getParameter(name, &v);
        return v;
    }
    // Writes a value behind the controller's back, to see whether it still sends.
    void poke(const char* name, float v, int track = 0) {
        mc->getTrack(track)->instance.setParameter(name, v);
    }
    std::string records(const std::string& scene) {
        return io::readText(io::join(io::persistentDataPath(), scene + "_c")).value_or("<missing>");
    }

    LevelController* lc = nullptr;
    Music_Controller* mc = nullptr;
    Transform* boy = nullptr;
    double start = 0;
};

// The checkpoint key: the save prefix, the scene name and the member's suffix (the first zoo
// controller's differs, so the two of one scene keep apart).
TEST_F(StageMusic, EachControllerKeysItsRecordByTheSceneAndItsSuffix) {
    level("11_Zoo", {"event:/Music/11_Zoo/music"});
    auto& zoo = controller<L5_ebanismusiccontroller>();
    auto& zoo2 = controller<l5_ebanismusiccontroller2>();
    lc->Init(false);
    EXPECT_EQ(zoo.filePath, "A-A/11_Zoo_ebmuz2_.json");
    EXPECT_EQ(zoo2.filePath, "A-A/11_Zoo_ebmuz_.json");
}

class Clinic : public StageMusic {
protected:
    void SetUp() override {
        StageMusic::SetUp();
        level("6_Clinic", {"event:/Music/6_Clinic/music"});
        c = &controller<L6_ebanismusiccontroller>();
        GameObject& key = GameObject::create("Key");
        key.addComponent<physics::BoxCollider2D>();
        col = &key.addComponent<Collectable>();
        col->key = "key";
        c->col = col;
        lc->Init(false);
    }
    L6_ebanismusiccontroller* c = nullptr;
    Collectable* col = nullptr;
};

TEST_F(Clinic, OSStepsUpWithTheBeesAndTheKeyPickUp) {
    c->reportBees();
    EXPECT_EQ(sent("OS"), 1);
    EXPECT_TRUE(col->onInteract.invoke(nullptr)) << "the pick-up goes on";
    EXPECT_EQ(sent("OS"), 2);
    c->reportBees();
    EXPECT_EQ(sent("OS"), 2) << "the bees come too late to lower it";
}

// The three ramps at 90 frames a second: DED up over 5 s and back down after the cart, VG from 1 to 2
// over 10 s, CS up over 10 s (turning just above 99) and back to 0; none is sent once it rests.
TEST_F(Clinic, TheRampsRiseAndFallOverTheirTimesAndThenRest) {
    c->reportDed();
    c->reportVG();
    c->reportCutscene();
    EXPECT_EQ(sent("VG"), 1) << "VG starts at 1 at once";
    const struct {
        double at;
        float ded, vg, cs;
    } timeline[] = {
        {2.5, 0.5f, 1.25f, 25}, {5, 1, 1.5f, 50},  {7.5, 0.5f, 1.75f, 75}, {9.9, 0.02f, 1.99f, 99},
        {10, 0, 2, 98.2f},      {15, 0, 2, 48.2f}, {19.9, 0, 2, 0},
    };
    for (const auto& t : timeline) {
        until(t.at);
        if (t.at == 5) {
            c->reportEndDed();
            c->reportDed(); // a late talk start finds DED at 1 and leaves it falling
        }
        EXPECT_NEAR(sent("DED"), t.ded, 0.01f) << "at " << t.at << " s";
        EXPECT_NEAR(sent("VG"), t.vg, 0.01f) << "at " << t.at << " s";
        EXPECT_NEAR(sent("CS"), t.cs, 0.5f) << "at " << t.at << " s";
    }
    for (const char* p : {"DED", "VG", "CS"}) poke(p, 0.75f);
    until(22);
    for (const char* p : {"DED", "VG", "CS"}) EXPECT_EQ(sent(p), 0.75f) << p << " is no longer sent";
}

// A checkpoint through the real store, and a load a second later: each ramp comes back at the end it
// was heading for, and the values sent are the ones the ramps then hold. The cases run one after the
// other on the same controller.
TEST_F(Clinic, ALoadSnapsEachRampToItsEndAndSendsWhatItHolds) {
    using L6 = L6_ebanismusiccontroller;
    const struct {
        const char* what;
        void (*reports)(L6&);
        double endDedAt, saveAt;
        float os, ded, vg, cs;
    } cases[] = {
        {"nothing started", [](L6&) {}, 0, 1, 0, 0, 0, 0},
        {"DED and CS falling",
         [](L6& l) {
             l.reportKey(nullptr);
             l.reportDed();
             l.reportCutscene();
         },
         6, 12.5, 2, 0, 0, 0},
        {"DED, VG and CS rising",
         [](L6& l) {
             l.reportDed();
             l.reportVG();
             l.reportCutscene();
         },
         0, 2.5, 2, 1, 2, 100},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        start = Time::timeAsDouble();
        k.reports(*c);
        if (k.endDedAt > 0) {
            until(k.endDedAt);
            c->reportEndDed();
        }
        until(k.saveAt);
        lc->Save();
        until(k.saveAt + 1);
        for (const char* p : {"OS", "DED", "VG", "CS"}) poke(p, 0.5f);
        ASSERT_TRUE(lc->Load());
        EXPECT_EQ(sent("OS"), k.os);
        EXPECT_EQ(sent("DED"), k.ded);
        EXPECT_EQ(sent("VG"), k.vg);
        EXPECT_EQ(sent("CS"), k.cs);
        // Only a ramp that still has somewhere to go moves on.
        until(k.saveAt + 2);
        EXPECT_EQ(sent("DED"), k.ded) << "DED rests";
        EXPECT_EQ(sent("VG"), k.vg) << "VG rests";
        if (k.cs == 100)
            EXPECT_NEAR(sent("CS"), 90, 1.2f) << "the snapped CS ramp falls";
        else
            EXPECT_EQ(sent("CS"), k.cs) << "CS rests";
    }
    EXPECT_THAT(records("6_Clinic"), ::testing::ContainsRegex(R"(OS.*DED.*VG.*CS.*lrp1.*lrp2.*lrp3)"));
}

class Bank : public StageMusic {
protected:
    void SetUp() override {
        StageMusic::SetUp();
        level("8_Bank", {"event:/Music/8_Bank/music"});
        c = &controller<L8_ebanismusiccontroller>();
        c->gameObject().addComponent<physics::BoxCollider2D>().isTrigger = true;
        lc->Init(false);
    }
    L8_ebanismusiccontroller* c = nullptr;
};

TEST_F(Bank, BANKFollowsTheRobberyAndFallsBackFifteenSecondsAfterTheBomb) {
    using L8 = L8_ebanismusiccontroller;
    const struct {
        double at;
        void (L8::*report)();
        float bank;
        const char* what;
    } table[] = {
        {0, &L8::reportInvisibleWall, 1, "the invisible wall"},
        {0.1, &L8::reportInvisibleWall, 1, "the wall again"},
        {0.2, &L8::reportPuff, 3, "the puff"},
        {0.3, &L8::reportPickEgg, 3, "the egg after the puff"},
        {1, &L8::reportBomb, 4, "the bomb"},
        {6, &L8::reportBomb, 4, "a second bomb within 15 s"},
        {15.9, nullptr, 4, "just before 15 s"},
        {16.1, nullptr, 3, "15 s after the bomb"},
        {17, &L8::reportPuff, 3, "a later puff"},
        {18, &L8::reportBomb, 4, "a bomb after the fall"},
        {22, nullptr, 4, "the refused bomb started no timer of its own"},
        {33.1, nullptr, 3, "15 s after the last bomb"},
    };
    for (const auto& row : table) {
        until(row.at);
        L8& controller = *c;
        if (row.report) (controller.*row.report)();
        EXPECT_EQ(sent("BANK"), row.bank) << row.what << " at " << row.at << " s";
    }
}

TEST_F(Bank, TheBoyEnteringItsTriggerIsTheInvisibleWallAndTheCutsceneStartsTheTrack) {
    GameObject& crate = GameObject::create("Crate");
    c->onTriggerEnter(crate.addComponent<physics::BoxCollider2D>());
    EXPECT_EQ(sent("BANK"), 0) << "only the boy counts";
    c->onTriggerEnter(boy->gameObject().addComponent<physics::BoxCollider2D>());
    EXPECT_EQ(sent("BANK"), 1);
    c->reportIntroCutscene();
    frames(1);
    EXPECT_EQ(mc->getTrack(0)->instance.playbackState(), audio::PlaybackState::Playing);
}

TEST_F(Bank, ALoadStartsTheTrackAgainAndSendsTheSavedStage) {
    c->reportIntroCutscene();
    c->reportPickEgg();
    lc->Save();
    mc->StopTrack(0);
    frames(300);
    ASSERT_NE(mc->getTrack(0)->instance.playbackState(), audio::PlaybackState::Playing);
    poke("BANK", 0);
    ASSERT_TRUE(lc->Load());
    frames(1);
    EXPECT_EQ(mc->getTrack(0)->instance.playbackState(), audio::PlaybackState::Playing);
    EXPECT_EQ(sent("BANK"), 2);
}

class Greenhouse : public StageMusic {
protected:
    void SetUp() override {
        StageMusic::SetUp();
        level("10_Greenhouse", {"event:/Music/10_Greenhouse/music"});
        c = &controller<L10_ebanismusiccontroller>();
        bla1 = &GameObject::create("Talk1").addComponent<MultiAudioEventEmitter>();
        bla2 = &GameObject::create("Talk2").addComponent<MultiAudioEventEmitter>();
        c->bla1 = bla1;
        c->bla2 = bla2;
        c->state = 3;
        lc->Init(false);
    }
    L10_ebanismusiccontroller* c = nullptr;
    MultiAudioEventEmitter* bla1 = nullptr;
    MultiAudioEventEmitter* bla2 = nullptr;
};

// Only the first talk has a stage guard; leaving the flower changes nothing once it was watered.
TEST_F(Greenhouse, GREENHOUSEFollowsTheTalksAndTheFlower) {
    using L10 = L10_ebanismusiccontroller;
    EXPECT_EQ(c->state, 0) << "the initialisation resets the stage";
    const struct {
        void (*report)(L10&, MultiAudioEventEmitter&, MultiAudioEventEmitter&);
        int state;
        float greenhouse;
        const char* what;
    } table[] = {
        {[](L10&, auto& b1, auto&) { b1.onStartSpecificTrack(0); }, 1, 1, "a line of the first talk"},
        {[](L10&, auto& b1, auto&) { b1.onStartSpecificTrack(2); }, 1, 1, "another line of it"},
        {[](L10&, auto&, auto& b2) { b2.onStartSpecificTrack(1); }, 1, 1, "line 1 of the second talk"},
        {[](L10&, auto&, auto& b2) { b2.onStartSpecificTrack(0); }, 2, 2, "line 0 of the second talk"},
        {[](L10& l, auto&, auto&) { l.DoTalk1(0); }, 2, 2, "the first talk again"},
        {[](L10& l, auto&, auto&) { l.DoTalk3(0); }, 3, 3, "near the flower"},
        {[](L10& l, auto&, auto&) { l.DontTalk3(0); }, 4, 2, "leaving it"},
        {[](L10& l, auto&, auto&) { l.DoTalk3(0); }, 3, 3, "near it again"},
        {[](L10& l, auto&, auto&) { l.DoWaterFlower(); }, 5, 4, "watered"},
        {[](L10& l, auto&, auto&) { l.DontTalk3(0); }, 5, 4, "leaving the watered flower"},
        {[](L10& l, auto&, auto&) { l.DoTalk3(0); }, 3, 3, "near the watered flower"},
        {[](L10& l, auto&, auto&) { l.DontTalk3(0); }, 3, 3, "leaving it once more"},
    };
    for (const auto& row : table) {
        row.report(*c, *bla1, *bla2);
        EXPECT_EQ(c->state, row.state) << row.what;
        EXPECT_EQ(sent("GREENHOUSE"), row.greenhouse) << row.what;
    }
}

TEST_F(Greenhouse, ALoadRestoresTheStageAndLeavingTheWateredFlowerStillChangesNothing) {
    c->DoWaterFlower();
    lc->Save();
    c->DoTalk2(0);
    ASSERT_TRUE(lc->Load());
    EXPECT_EQ(c->state, 5);
    EXPECT_EQ(sent("GREENHOUSE"), 4);
    c->DoTalk3(0);
    c->DontTalk3(0);
    EXPECT_EQ(sent("GREENHOUSE"), 3);
}

class Zoo : public StageMusic {
protected:
    void SetUp() override {
        StageMusic::SetUp();
        level("11_Zoo", {"event:/Music/11_Zoo/music"});
        boy->setPosition({-100, 0, 0});
        first = &controller<L5_ebanismusiccontroller>();
        second = &controller<l5_ebanismusiccontroller2>();
        first->transform().setPosition({10, 0, 0});
        second->transform().setPosition({10, 0, 0});
        lc->Init(false);
    }
    L5_ebanismusiccontroller* first = nullptr;
    l5_ebanismusiccontroller2* second = nullptr;
};

// "PROGRESS" grows from 0 to 15 as the boy nears the first controller from the left and stays once
// reached; "PROGRESS2" grows from 0 to 50 over 10 units right of the second, 52 anywhere below it.
TEST_F(Zoo, ThePositionMapping) {
    const struct {
        float x, progress;
        int state;
    } approach[] = {{-20, 0, 1}, {-5, 5, 1}, {9.9f, 14.933f, 1}, {9.985f, 15, 2}, {-20, 15, 2}};
    for (const auto& a : approach) {
        boy->setPosition({a.x, 0, 0});
        frames(1);
        EXPECT_NEAR(sent("PROGRESS"), a.progress, 1e-3f) << "at " << a.x;
        EXPECT_EQ(first->state, a.state) << "at " << a.x;
    }
    const struct {
        float x, y, progress2;
    } way[] = {{10, 0, 0}, {14, 0, 20}, {30, 0, 50}, {5, 0, 0}, {30, -1, 52}, {5, -1, 52}};
    for (const auto& w : way) {
        boy->setPosition({w.x, w.y, 0});
        frames(1);
        EXPECT_NEAR(sent("PROGRESS2"), w.progress2, 1e-3f) << "at " << w.x << ", " << w.y;
    }
}

TEST_F(Zoo, TheBoyRightOfTheFirstControllerCompletesItsApproachOnTheFirstFrame) {
    boy->setPosition({12, 0, 0});
    frames(1);
    EXPECT_EQ(sent("PROGRESS"), 15);
    EXPECT_EQ(first->state, 2);
}

// After the ostrich "PROGRESS" eases from 15 to 35 over 7 s; the small elephant jumps it to 65 and
// eases it to 85 over 10 s. After the bear "PROGRESS2" eases from 52 to 85 over 7 s.
TEST_F(Zoo, TheAnimalsEaseTheMusicOn) {
    boy->setPosition({12, 0, 0});
    frames(1);
    first->DOSTRAUS();
    second->DOBEAR();
    start = Time::timeAsDouble();
    const struct {
        double at;
        void (*report)(L5_ebanismusiccontroller&);
        float progress, progress2;
    } timeline[] = {
        {3.5, nullptr, 25, 68.5f},
        {7, nullptr, 35, 85},
        {8, [](L5_ebanismusiccontroller& l) { l.DOSLON(); }, 35, 85},
        {8.02, [](L5_ebanismusiccontroller& l) { l.DOSTRAUS(); }, 65, 85},
        {13, nullptr, 75, 85},
        {18.1, nullptr, 85, 85},
    };
    for (const auto& t : timeline) {
        until(t.at);
        EXPECT_NEAR(sent("PROGRESS"), t.progress, 0.1f) << "at " << t.at << " s";
        EXPECT_NEAR(sent("PROGRESS2"), t.progress2, 0.1f) << "at " << t.at << " s";
        if (t.report) t.report(*first);
    }
}

// A load sends the value of the restored stage, a ramp from its start.
TEST_F(Zoo, ALoadSendsTheRestoredStagesValue) {
    boy->setPosition({-5, 0, 0});
    const struct {
        int state, state2;
        float progress, progress2;
    } cases[] = {{1, 1, 5, 0}, {2, 3, 15, 52}, {3, 3, 15, 52}, {5, 1, 65, 0}};
    for (const auto& k : cases) {
        first->state = k.state;
        second->state = k.state2;
        lc->Save();
        first->state = 4;
        second->state = 4;
        poke("PROGRESS", 99);
        poke("PROGRESS2", 99);
        ASSERT_TRUE(lc->Load());
        EXPECT_EQ(first->state, k.state);
        EXPECT_NEAR(sent("PROGRESS"), k.progress, 1e-3f) << "state " << k.state;
        EXPECT_NEAR(sent("PROGRESS2"), k.progress2, 1e-3f) << "state " << k.state2;
    }
}

class Undercity : public StageMusic {
protected:
    void SetUp() override {
        StageMusic::SetUp();
        std::vector<std::string> tracks;
        for (int i = 0; i < 6; ++i) tracks.push_back("event:/Music/13_Undercity/track" + std::to_string(i));
        tracks.push_back("event:/Music/13_Undercity/mech");
        level("13_Undercity", tracks);
        c = &controller<l13_emuz>();
        mf = &GameObject::create("Talk").addComponent<MultiAudioEventEmitter>();
        c->mf = mf;
        lc->Init(false);
    }
    l13_emuz* c = nullptr;
    MultiAudioEventEmitter* mf = nullptr;
};

// "UC" climbs a stage at 2 units a second: the talk's first line, each movable one above where it
// is, the mech to 5.
TEST_F(Undercity, UCClimbsAStageAtATime) {
    const struct {
        double at;
        void (*report)(l13_emuz&, MultiAudioEventEmitter&);
        float uc;
        const char* what;
    } timeline[] = {
        {0, [](l13_emuz&, auto& t) { t.onStartSpecificTrack(1); }, 0, "a later line of the talk"},
        {0.1, [](l13_emuz&, auto& t) { t.onStartSpecificTrack(0); }, 0.2f, "its first line"},
        {0.6, nullptr, 1, "half a second later"},
        {1,
         [](l13_emuz& l, auto&) {
             l.reportMovable();
             l.reportMovable();
         },
         1.2f, "two movables at once"},
        {2, nullptr, 2, "they raised it by one"},
        {2.1, [](l13_emuz& l, auto&) { l.reportMovable(); }, 2.2f, "a movable"},
        {2.3, [](l13_emuz& l, auto&) { l.reportMovable(); }, 2.6f, "one on the way, to one above 2.4"},
        {3, nullptr, 3.4f, "there"},
        {3.1, [](l13_emuz& l, auto&) { l.reportMovable(); }, 3.6f, "one below 3.5"},
        {3.7, [](l13_emuz& l, auto&) { l.reportMovable(); }, 4.4f, "one at 4.4"},
        {3.8, [](l13_emuz& l, auto&) { l.reportMecha(); }, 4.6f, "the mech"},
        {4.5, nullptr, 5, "at the mech's stage"},
        {4.6, [](l13_emuz& l, auto&) { l.reportMecha(); }, 5, "the mech again"},
    };
    for (const auto& t : timeline) {
        until(t.at);
        if (t.report) t.report(*c, *mf);
        until(t.at + 0.1);
        EXPECT_NEAR(sent("UC"), t.uc, 0.03f) << t.what << " at " << t.at << " s";
    }
}

// "VOLUME" eases up over 7 s after the elevator and its last value stays just below 99; a checkpoint
// taken on the way resumes the ramp where it was, and a later elevator does not make it drop.
TEST_F(Undercity, VOLUMERisesOnceAndALoadResumesItWhereItWas) {
    c->reportElevator();
    until(3.5);
    EXPECT_NEAR(sent("VOLUME"), 50, 0.5f);
    lc->Save();
    until(5);
    poke("VOLUME", 0);
    ASSERT_TRUE(lc->Load());
    EXPECT_NEAR(sent("VOLUME"), 50, 0.5f) << "the saved value";
    float last = sent("VOLUME");
    for (double t = 5.5; t < 12; t += 0.5) {
        if (t == 6) c->reportElevator();
        until(t);
        EXPECT_GE(sent("VOLUME"), last) << "at " << t << " s";
        last = sent("VOLUME");
    }
    EXPECT_GT(last, 98.5f);
    EXPECT_LT(last, 99);
}

TEST_F(Undercity, TheMechCountsMEXAOnTrackSix) {
    auto& mech = GameObject::create("Mech").addComponent<L13_MechMusic>();
    mech.muz = mc;
    mech.doThings();
    mech.doThings();
    EXPECT_EQ(sent("MEXA", 6), 2);
}

class MilitaryBase : public StageMusic {
protected:
    void SetUp() override {
        StageMusic::SetUp();
        level("14_MilitaryBase", {"event:/Music/14_MilitaryBase/music"});
        c = &controller<l14_emuz>();
        mf = &GameObject::create("Talk").addComponent<MultiAudioEventEmitter>();
        c->mf = mf;
        lc->Init(false);
    }
    l14_emuz* c = nullptr;
    MultiAudioEventEmitter* mf = nullptr;
};

// mb climbs at 10 a second toward 50, 80 and 100; mbos is 1 for 5 s after each cutscene report, a
// new report giving it 5 s more.
TEST_F(MilitaryBase, TheStagesAndTheCutsceneFlag) {
    const struct {
        double at;
        void (*report)(l14_emuz&, MultiAudioEventEmitter&);
        float mb, mbos;
        const char* what;
    } timeline[] = {
        {0, [](l14_emuz& l, auto&) { l.report1(); }, 0, 0, "the entry"},
        {2.5, [](l14_emuz& l, auto&) { l.reportCutscene(); }, 25, 0, "a cutscene"},
        {5, [](l14_emuz& l, auto&) { l.report2(); }, 50, 1, "the alarm"},
        {5.5, [](l14_emuz& l, auto&) { l.reportCutscene(); }, 55, 1, "a second cutscene 3 s later"},
        {7.6, nullptr, 76, 1, "5 s after the first"},
        {10.4, nullptr, 80, 1, "just before 5 s after the second"},
        {10.6, [](l14_emuz&, auto& t) { t.onStartSpecificTrack(3); }, 80, 0, "a line of the talk"},
        {12.7, nullptr, 100, 0, "2 s later"},
    };
    for (const auto& t : timeline) {
        until(t.at);
        EXPECT_NEAR(c->mb, t.mb, 0.15f) << t.what << " at " << t.at << " s";
        EXPECT_EQ(c->mbos, t.mbos) << t.what << " at " << t.at << " s";
        if (t.report) t.report(*c, *mf);
    }
}

TEST_F(MilitaryBase, ALoadRestoresMbOnly) {
    c->mb = 30;
    c->mbos = 1;
    lc->Save();
    c->mb = 0;
    c->mbos = 0;
    ASSERT_TRUE(lc->Load());
    EXPECT_EQ(c->mb, 30);
    EXPECT_EQ(c->mbos, 0);
}

} // namespace
