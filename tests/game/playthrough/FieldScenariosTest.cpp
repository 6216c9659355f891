// Playthroughs of the first level's test bed (tests/replays/scenes/T_Field.json, started with --scenes
// and --level T_Field) from the input recordings tests/replays/T_Field.<name>.rec:
// each recording runs through app::Session as the program runs it (the replay test checks its state
// hashes), and the test stops at chosen frames (or at the frame something happens) to check what the
// recorded input did. The run steps 90 frames a second.

#include "support/RecordedRun.h"

#include "app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/GameController.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/Settings.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/Checkpoint.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/Scripts/UI/SubtitleController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace Veskal;

namespace {

class FieldScenario : public testsupport::RecordedRun {
protected:
    // Starts the run of tests/replays/T_Field.<scenario>.rec from a fresh user folder.
    void play(const std::string& scenario) { RecordedRun::play("T_Field." + scenario); }
    // The whole recording, which ends in the level again.
    void toTheEnd() { RecordedRun::toTheEnd("T_Field"); }
    // The level is up with the boy in it (also after a reload).
    static bool inField() { return inLevel("T_Field"); }
    PlayerController& boy() { return *findObjectOfType<PlayerController>(); }
    GameManager& gm() { return *findObjectOfType<GameManager>(); }
    GameController& gc() { return *findObjectOfType<GameController>(); }
    float x() { return boy().Position().x; }
    float y() { return boy().Position().y; }
    // The item of that name wherever it is (lying, or in the hand).
    GameObject* item(const std::string& name) {
        for (Collectable* c : findObjectsOfType<Collectable>())
            if (c->gameObject().name() == name) return &c->gameObject();
        return nullptr;
    }
    std::string held() {
        GameObject* i = findObjectOfType<CollectableManager>()->Item();
        return i ? i->name() : std::string();
    }
};

// Where he stands on the ground, and the past's offset.
constexpr float StandY = 1.8f;
constexpr float PastY = -100;

TEST_F(FieldScenario, TheLampTheStayInThePastPauseAndADeadlyReturn) {
    play("time");
    to(99);
    ASSERT_TRUE(inField());
    EXPECT_FALSE(gm().isLampOn);

    // "Q" pressed switches the lamp; a short press only that.
    to(100);
    EXPECT_TRUE(gm().isLampOn);
    to(139);
    EXPECT_TRUE(gm().isLampOn);
    to(140);
    EXPECT_FALSE(gm().isLampOn);
    to(180);
    EXPECT_TRUE(gm().isLampOn) << "the press of a long hold switches the lamp too";

    // Held for a second: the jump to the past, which puts the lamp out.
    const float pressed = Time::time();
    ASSERT_TRUE(until([&] { return !gm().InPresent(); }, 300));
    EXPECT_NEAR(Time::time() - pressed, 1, 0.03f);
    EXPECT_FALSE(gm().isLampOn);
    const float jumped = Time::time();
    ASSERT_TRUE(until([&] { return y() < 0; }, 340)) << "the blend moves him";
    EXPECT_NEAR(x(), 2, 0.05f);
    to(400);
    EXPECT_NEAR(y(), PastY + StandY, 0.05f) << "on the past's ground";

    // 19 s later the stay runs out and brings him back.
    ASSERT_TRUE(until([&] { return gm().InPresent(); }, 2100));
    EXPECT_NEAR(Time::time() - jumped, 19, 0.03f);
    const float returned = Time::time();
    ASSERT_TRUE(until([&] { return y() > 0; }, 2050));
    to(2090);
    EXPECT_FALSE(boy().IsDead());
    EXPECT_NEAR(x(), 2, 0.05f);
    EXPECT_NEAR(y(), StandY, 0.05f);
    EXPECT_FALSE(gm().canTeleport) << "the wait after a return";

    // "Escape" pauses: time stands, the overlay is open; again, and it runs on.
    to(2100);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(gm().isMenuOn);
    const float paused = Time::time();
    to(2159);
    EXPECT_FLOAT_EQ(Time::time(), paused);
    EXPECT_TRUE(gm().isMenuOn);
    to(2160);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(gm().isMenuOn);

    // A held "Q" within the wait is refused with its sound; he stays.
    ASSERT_TRUE(until([&] { return gm().CantTeleportBackEvent.IsPlaying(); }, 2410));
    EXPECT_GE(frame(), 2390) << "refused once the hold has lasted a second";
    EXPECT_TRUE(gm().InPresent());
    to(2450);
    EXPECT_FALSE(gm().isLampOn);
    ASSERT_TRUE(until([&] { return gm().canTeleport; }, 3450));
    EXPECT_NEAR(Time::time() - returned, 15, 0.03f) << "the wait is 15 s of game time";

    // The next jump, and a walk in the past to where the crate stands in the present.
    to(3450);
    ASSERT_TRUE(until([&] { return !gm().InPresent(); }, 3560));
    const float jumpedAgain = Time::time();
    to(3950);
    GameObject* crate = find("Present/Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_LT(y(), 0);
    EXPECT_NEAR(x(), crate->transform().position().x, 0.5f) << "at the crate's twin spot";

    // The stay runs out with the present spot taken: he dies in the past, not moved.
    ASSERT_TRUE(until([&] { return boy().IsDead(); }, 5300));
    EXPECT_NEAR(Time::time() - jumpedAgain, 19, 0.3f) << "the stay, and the blend before the death";
    EXPECT_LT(y(), 0);
    EXPECT_FALSE(gm().InPresent());
    const float died = Time::time();
    to(frame() + 2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.7f);

    // Six seconds of game time later the level starts again (no checkpoint was taken).
    ASSERT_TRUE(until([&] { return gc().prepare; }, 6100));
    EXPECT_NEAR(Time::time() - died, 6, 0.05f);
    ASSERT_TRUE(until([&] { return inField(); }, 6200));
    to(6300);
    EXPECT_FALSE(boy().IsDead());
    EXPECT_TRUE(gm().InPresent());
    EXPECT_NEAR(x(), 2, 0.05f);
    EXPECT_NEAR(y(), StandY, 0.05f);
    toTheEnd();
}

TEST_F(FieldScenario, ItemsComeBackWhereTheCheckpointLeftThem) {
    play("items");
    to(99);
    ASSERT_TRUE(inField());
    ASSERT_NE(item("Old Coin"), nullptr);
    ASSERT_NE(item("Lantern Key"), nullptr);
    EXPECT_EQ(held(), "");

    // He walks left to the coin and taps the interact button.
    to(289);
    EXPECT_NEAR(x(), -1, 0.6f) << "the coin is in reach";
    EXPECT_EQ(held(), "");
    ASSERT_TRUE(until([&] { return held() == "Old Coin"; }, 400)) << "the tap picks it up";

    // He carries it to the key, whose pick-up drops the coin where he stands.
    to(659);
    EXPECT_EQ(held(), "Old Coin");
    EXPECT_NEAR(x(), 4, 0.6f);
    ASSERT_TRUE(until([&] { return held() == "Lantern Key"; }, 760));
    const float droppedAt = x();
    to(800);
    GameObject* coin = item("Old Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NEAR(coin->transform().position().x, droppedAt, 0.5f) << "the coin falls where he stood";
    EXPECT_NEAR(coin->transform().position().y, 1.16f, 0.1f) << "onto the ground";
    const Vector3 coinLies = coin->transform().position();

    // With the key in his hand he pushes the crate on into the checkpoint.
    ASSERT_TRUE(until([&] { return findObjectOfType<Checkpoint>()->done; }, 2200));
    EXPECT_EQ(held(), "Lantern Key");
    const float checkpointX = x();

    // Back up the tower and off its top.
    ASSERT_TRUE(until([&] { return boy().IsDead(); }, 4000));
    EXPECT_LT(x(), -12) << "he fell off the tower's far side";
    EXPECT_NEAR(item("Old Coin")->transform().position().x, coinLies.x, 0.01f) << "the coin stayed";

    // The reload: the key in his hand again, the coin where it lay at the checkpoint.
    ASSERT_TRUE(until([&] { return gc().prepare; }, 4800));
    ASSERT_TRUE(until([&] { return inField() && findObjectOfType<Checkpoint>()->done; }, 4900));
    to(4900);
    EXPECT_FALSE(boy().IsDead());
    EXPECT_NEAR(x(), checkpointX, 0.1f);
    EXPECT_EQ(held(), "Lantern Key");
    coin = item("Old Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_NEAR(coin->transform().position().x, coinLies.x, 0.05f);
    EXPECT_NEAR(coin->transform().position().y, coinLies.y, 0.05f);
    EXPECT_TRUE(coin->getComponent<Collectable>()->Ready()) << "it can be picked up again";
    toTheEnd();
    EXPECT_EQ(held(), "Lantern Key");
}

TEST_F(FieldScenario, TheIntroDialoguePlaysInOrderBlocksJumpsSkipsAndResumesAfterADeath) {
    play("dialogue");
    to(99);
    ASSERT_TRUE(inField());
    // The level links no subtitle field, so the test lists the keys the lines announce.
    // With English subtitles chosen (a new game starts without), the boy's interface shows the lines
    // with the speaker's name.
    findWithTag("Engine")->getComponent<Settings>()->SetSubLanguage(0);
    SubtitleController& subtitles = *findObjectOfType<SubtitleController>();
    MultiAudioEventEmitter& intro = *findObjectOfType<MultiAudioEventEmitter>();
    using Lines = std::vector<std::string>;

    // Over the crate and down into the trigger: the first line starts and blocks jumps.
    ASSERT_TRUE(until([&] { return intro.isPlaying; }, 500));
    EXPECT_GT(x(), 7) << "he dropped off the crate into the trigger";
    EXPECT_EQ(intro.currentSoundNumber, 0);
    EXPECT_TRUE(gm().BlockedTeleport());
    const float started = Time::time();
    to(frame() + 2);
    EXPECT_EQ(subtitles.Lines, Lines{"Boy: The field is so quiet today."});

    // The skip button held over the first line does nothing; a held "Q" is refused with its sound.
    to(509);
    EXPECT_TRUE(gm().pressedSkipButton);
    EXPECT_EQ(intro.currentSoundNumber, 0) << "the first line cannot be skipped";
    ASSERT_TRUE(until([&] { return gm().CantTeleportBackEvent.IsPlaying(); }, 590));
    EXPECT_TRUE(gm().InPresent());
    EXPECT_TRUE(gm().canTeleport) << "refused for the dialogue, not for a wait";
    to(600);
    EXPECT_TRUE(gm().InPresent());
    EXPECT_GT(y(), 0);

    // The second line after the first's 2.4 s; he takes the checkpoint while it plays.
    ASSERT_TRUE(until([&] { return intro.currentSoundNumber == 1; }, 700));
    EXPECT_NEAR(Time::time() - started, 2.4f, 0.03f);
    to(frame() + 2);
    EXPECT_EQ(subtitles.Lines, Lines{"Boy: Grandpa said the lamp is old."});
    ASSERT_TRUE(until([&] { return findObjectOfType<Checkpoint>()->done; }, 719));
    EXPECT_EQ(intro.currentSoundNumber, 1);
    const float checkpointX = x();

    // A tap on the skip button ends the second line early; the third plays its full 2.1 s.
    to(719);
    EXPECT_EQ(intro.currentSoundNumber, 1);
    to(720);
    EXPECT_EQ(intro.currentSoundNumber, 2) << "skipped 1.3 s into its 1.8 s";
    const float third = Time::time();
    to(722);
    EXPECT_EQ(subtitles.Lines, Lines{"Boy: Older than the house, maybe."});
    ASSERT_TRUE(until([&] { return !intro.isPlaying; }, 950));
    EXPECT_NEAR(Time::time() - third, 2.1f, 0.03f);
    EXPECT_TRUE(intro.Done());
    EXPECT_FALSE(gm().BlockedTeleport());
    to(frame() + 2);
    EXPECT_EQ(subtitles.Lines, Lines{});

    // Now a held "Q" jumps; in the past he walks to the crate's twin spot and dies when the stay ends.
    ASSERT_TRUE(until([&] { return !gm().InPresent(); }, 1060));
    ASSERT_TRUE(until([&] { return boy().IsDead(); }, 2900));
    EXPECT_NEAR(x(), find("Present/Crate")->transform().position().x, 0.5f);

    // The checkpoint's reload: the dialogue plays on from the second line, then the third.
    ASSERT_TRUE(until([&] { return gc().prepare; }, 3600));
    ASSERT_TRUE(
        until([&] { return inField() && findObjectOfType<MultiAudioEventEmitter>()->isPlaying; }, 3600));
    MultiAudioEventEmitter& again = *findObjectOfType<MultiAudioEventEmitter>();
    // The reloaded level's settings load brought back the stored choice (none): choose English again.
    findWithTag("Engine")->getComponent<Settings>()->SetSubLanguage(0);
    SubtitleController& shown = *findObjectOfType<SubtitleController>();
    EXPECT_EQ(again.currentSoundNumber, 1) << "the line that played at the checkpoint";
    EXPECT_TRUE(gm().BlockedTeleport());
    EXPECT_NEAR(x(), checkpointX, 0.1f);
    EXPECT_TRUE(gm().InPresent());
    const float resumed = Time::time();
    ASSERT_TRUE(until([&] { return again.currentSoundNumber == 2; }, 3800));
    EXPECT_NEAR(Time::time() - resumed, 1.8f, 0.05f) << "the second line from its start";
    to(frame() + 2);
    EXPECT_EQ(shown.Lines, Lines{"Boy: Older than the house, maybe."});
    ASSERT_TRUE(until([&] { return !again.isPlaying; }, 4000));
    EXPECT_TRUE(again.Done());
    EXPECT_FALSE(gm().BlockedTeleport());
    toTheEnd();
}

} // namespace
