// Playthroughs of the first level, "2_Field", from its recordings: tests/replays/2_Field.rec from a new
// game to its exit, and tests/replays/2_Field.checkpoint.rec, which continues from the checkpoint
// beyond the pond that the first one reached. The replay test checks their state hashes; here the run
// stops where the story happens to check what the recorded input did. The run steps 90 frames a second.

#include "support/RecordedRun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/levels/2_Field/Field_HouseWall.h"
#include "game/levels/2_Field/L2_Cart.h"
#include "game/levels/2_Field/L2_Start.h"
#include "game/levels/2_Field/L2_bear.h"
#include "game/levels/2_Field/L2_music_zone.h"

#include <string>

using namespace engine;
using namespace Veskal;

namespace {

class FirstLevel : public testsupport::RecordedRun {
protected:
    static bool inField() { return inLevel("2_Field"); }
    static PlayerController& boy() { return *findObjectOfType<PlayerController>(); }
    static float x() { return boy().Position().x; }
    static bool shown() { return boy().animFront->isVisible(); }
    static GameObject* object(const std::string& name) {
        for (Transform* t : findObjectsOfType<Transform>())
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    }
    static L2_bear& bear() { return *findObjectOfType<L2_bear>(); }
    static Field_HouseWall& walls() { return *findObjectOfType<Field_HouseWall>(); }
};

TEST_F(FirstLevel, FromTheIntroThroughTheCartTheBearAndTheHouseToTheExit) {
    play("2_Field");
    ASSERT_TRUE(until(inField, 200));

    // The intro holds the boy hidden while his figure stands through the dialogue.
    auto* intro = object("DialogueIntro")->getComponent<MultiAudioEventEmitter>();
    ASSERT_TRUE(until([&] { return intro->isPlaying; }, 300));
    EXPECT_FALSE(boy().HasFreeWill());
    EXPECT_FALSE(shown());
    GameObject* figure = findObjectOfType<L2_Start>()->character.get();
    EXPECT_TRUE(figure->activeSelf());
    ASSERT_TRUE(until([&] { return boy().HasFreeWill(); }, 760)) << "handed over before the first drag";
    EXPECT_FALSE(intro->isPlaying);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(figure->activeSelf());
    EXPECT_FALSE(boy().getLamp());

    // The tap on the interact button takes hold of the cart; the drag pushes it along its rail.
    L2_Cart* cart = findObjectOfType<L2_Cart>();
    ASSERT_NE(cart, nullptr);
    const float cartStart = cart->transform().position().x;
    ASSERT_TRUE(until([&] { return cart->inContact; }, 1120));
    EXPECT_FALSE(boy().HasFreeWill());
    to(1500);
    EXPECT_GT(cart->transform().position().x, cartStart + 3);
    EXPECT_NEAR(x() - cart->transform().position().x, -1.35f, 0.05f) << "he stays at the cart's margin";

    // Past the marker the cart tips into the pond: the bridge is there, the blocker gone, the boy free.
    GameObject* cartObject = &cart->gameObject();
    GameObject* bridge = cart->drown.get();
    GameObject* blocker = cart->blocker.get();
    ASSERT_TRUE(until([&] { return !cartObject->activeSelf(); }, 2100));
    EXPECT_TRUE(bridge->activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(boy().HasFreeWill());
    ASSERT_TRUE(until([&] { return x() > 27; }, 2150)) << "he runs over the bridge";
    EXPECT_NEAR(boy().Position().y, 1.8f, 0.05f);

    // Three squeezes of the bear, each after the last sound ended.
    to(2800);
    EXPECT_EQ(bear().count, 3);
    EXPECT_FALSE(bear().doLater) << "the remark after the first squeak was played";

    // Outside the house the front walls stand; inside they are gone, and back once he is out.
    EXPECT_NEAR(walls().lrpchange, 1, 1e-4);
    ASSERT_TRUE(until([&] { return x() > 51; }, 3500));
    EXPECT_NEAR(walls().lrpchange, 0, 1e-4);
    ASSERT_TRUE(until([&] { return x() > 62; }, 4000));
    EXPECT_NEAR(walls().lrpchange, 1, 1e-4);

    // The grave's music follows him: half way through its zone, then pinned at the far end.
    auto* grave = findObjectOfType<L2_music_zone>();
    ASSERT_TRUE(until([&] { return x() > 70; }, 4500));
    EXPECT_NEAR(grave->param, 50, 2);
    ASSERT_TRUE(until([&] { return x() > 90; }, 5100));
    EXPECT_EQ(grave->param, 100);

    toTheEnd("3_Buzz");
}

TEST_F(FirstLevel, ContinuingFromTheCheckpointBeyondThePond) {
    play("2_Field.checkpoint");
    ASSERT_TRUE(until(inField, 200));
    // The intro's dialogue was heard before the checkpoint: he is handed over at once where he was saved.
    ASSERT_TRUE(until([] { return boy().HasFreeWill(); }, 200));
    EXPECT_TRUE(shown());
    EXPECT_FALSE(object("DialogueIntro")->getComponent<MultiAudioEventEmitter>()->isPlaying);
    EXPECT_NEAR(x(), 29.3f, 0.3f);
    // Nothing keeps the cart: it stands on its rail again and the pond has no bridge.
    L2_Cart* cart = findObjectOfType<L2_Cart>();
    ASSERT_NE(cart, nullptr);
    EXPECT_TRUE(cart->blocker->activeSelf());
    EXPECT_FALSE(cart->drown->activeSelf());

    to(560);
    EXPECT_EQ(bear().count, 1) << "the bear counts anew";
    toTheEnd("3_Buzz");
}

} // namespace
