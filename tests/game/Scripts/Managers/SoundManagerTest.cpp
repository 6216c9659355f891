#include "support/EngineFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/_Music/AudioEvent.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace engine::audio;
using namespace Veskal;
using ::testing::ElementsAre;

namespace {

// A component that owns audio events, the way world objects and characters do.
struct Speaker : Component {
    ENGINE_COMPONENT(Speaker, Component)
    AudioEvent hum{"event:/SFX/Loop/hum"};
    std::vector<AudioEvent> lines;
    void awake() override {
        hum.Init();
        hum.Play(0);
    }
};
ENGINE_REGISTER(Speaker)

class Sounds : public testsupport::EngineTest {
protected:
    Sounds() : EngineTest(testsupport::testPath("fixtures/data")) {}
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("Level");
        sm = &GameObject::create("GlobalController").addComponent<SoundManager>();
    }
    // A sound manager whose rows are set before it awakes.
    SoundManager& managerWithRows(std::vector<SoundManager::Row> rows) {
        GameObject& g = GameObject::create("GlobalController");
        g.setActive(false);
        auto& m = g.addComponent<SoundManager>();
        m.globalSounds = std::move(rows);
        g.setActive(true);
        return m;
    }
    static bool stopped(const AudioEvent& ev) {
        return ev.instance.playbackState() == PlaybackState::Stopped;
    }

    SoundManager* sm = nullptr;
};

TEST_F(Sounds, TheRegistryForgetsTheEventsOfDestroyedOwners) {
    auto& gone = GameObject::create("Gone").addComponent<Speaker>();
    auto& kept = GameObject::create("Kept").addComponent<Speaker>();
    // A list that grows after its events were listed moves them: the registry follows.
    for (int i = 0; i < 8; ++i) {
        kept.lines.emplace_back("event:/VO/Boy/i_need_a_key");
        kept.lines.back().Init();
    }
    ASSERT_EQ(sm->events.size(), 10u);
    const EventInstance goneHum = gone.hum.instance;
    destroy(gone.gameObject());
    engine().step();
    EXPECT_FALSE(goneHum.isValid()) << "released with its owner";
    ASSERT_EQ(sm->events.size(), 9u);
    EXPECT_EQ(sm->events[0], &kept.hum);
    for (std::size_t i = 0; i < kept.lines.size(); ++i)
        EXPECT_EQ(sm->events[i + 1], &kept.lines[i]);

    sm->SetPitchForAll(0);
    sm->SetParameterForAll("Speed", 4);
    EXPECT_EQ(kept.lines[7].instance.pitch(), 0.0f);
    float speed = 0;
    kept.hum.instance.getParameter("Speed", &speed);
    EXPECT_EQ(speed, 4.0f);

    sm->Step1();
    EXPECT_TRUE(stopped(kept.hum));
    kept.lines[0].Release();
    sm->Step2();
    for (const AudioEvent* ev : sm->events)
        EXPECT_FALSE(ev->CheckInit());
    engine().step();
    EXPECT_EQ(AudioSystem::current()->instanceCount(), 0);
    kept.lines[0].Init();
    EXPECT_EQ(sm->events.size(), 9u) << "a re-initialised event stays listed once";
}

TEST_F(Sounds, PlayGlobalSoundPlaysEveryRowOfTheNameUnlessStillPlaying) {
    SoundManager& m = managerWithRows({{"door", AudioEvent("event:/SFX/Doors/door_open")},
                                       {"door", AudioEvent("event:/SFX/Doors/door_locked")},
                                       {"key", AudioEvent("event:/VO/Boy/i_need_a_key")}});
    EXPECT_EQ(SoundManager::instance.get(), &m);
    EXPECT_FALSE(sm->alive()) << "the previous sound manager is replaced";
    ASSERT_EQ(m.events.size(), 3u);
    auto playing = [&] {
        std::vector<bool> p;
        for (const SoundManager::Row& row : m.globalSounds)
            p.push_back(!stopped(row.audioEvent));
        return p;
    };
    m.PlayGlobalSound("nothing");
    m.PlayGlobalSound("Door");
    EXPECT_THAT(playing(), ElementsAre(false, false, false));
    m.PlayGlobalSound("door");
    EXPECT_THAT(playing(), ElementsAre(true, true, false));
    m.PlayGlobalSound("key");
    engine().step(0.25);
    engine().step(0.25);
    AudioEvent& key = m.globalSounds[2].audioEvent;
    const int at = key.getTime();
    ASSERT_GT(at, 0);
    m.PlayGlobalSound("key");
    EXPECT_EQ(key.getTime(), at) << "a global sound still playing is not restarted";
}

TEST_F(Sounds, PresetVolumeTakesTheSettingsVolume) {
    AudioEvent ev("event:/SFX/Doors/door_open");
    ev.Init();
    EXPECT_EQ(sm->MasterVolume(), 0.0f) << "no settings known";
    GameObject& e = GameObject::create("Engine");
    e.setActive(false);
    e.addComponent<Settings>().volume = 0.3f;
    e.setActive(true);
    SoundManager& m = managerWithRows({});
    ev.Init();
    EXPECT_FLOAT_EQ(m.MasterVolume(), 0.3f);
    m.PresetVolume();
    EXPECT_FLOAT_EQ(ev.instance.volume(), 0.3f);
}

} // namespace
