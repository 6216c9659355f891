// The first level's scripts: the intro that takes the boy over and hands him back, the rail cart he
// pushes into the water, the teddy bear, the fading house walls, and the zones that drive the music
// and the ambience. Scenes are built in code around the level's own audio events (bank 2_Field).

#include "support/BoyRig.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Dialogue/MultiAudioEventEmitter.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/Interactor.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/levels/2_Field/Field_HouseWall.h"
#include "game/levels/2_Field/L2_Cart.h"
#include "game/levels/2_Field/L2_Start.h"
#include "game/levels/2_Field/L2_amb_main.h"
#include "game/levels/2_Field/L2_amb_main_param.h"
#include "game/levels/2_Field/L2_bear.h"
#include "game/levels/2_Field/L2_field_music.h"
#include "game/levels/2_Field/L2_music_zone.h"
#include "game/world/RailFollower.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace engine;
using namespace Veskal;
using testsupport::child;

namespace {

// Builds small scenes in code, runs them for counted frames and checks what the level scripts did
// to the boy, the cart, the wall colours and the audio parameters. Scenes with the boy start from
// FieldScene, whose rig the intro and cart builders add to; the bear, walls and zones use
// FieldAudio, with no rig. The builders wire a script's fields first and let frames run
// afterwards. The tests then act through the joystick, a tapped input or a direct call to a
// handler, and step on before they look. Waits in seconds become frame counts through Fps, so both
// fixture families depend on that rate.
constexpr int Fps = 90;
constexpr const char* Remark = "event:/VO/L2/boy_2_Field_01";

// audioEvents and allowSkip run in parallel: entry 0 of each describes the same line, so a further
// line would need a push to both.
MultiAudioEventEmitter& dialogue(const std::string& name) {
    auto& d = GameObject::create(name).addComponent<MultiAudioEventEmitter>();
    d.isTrigger = false;
    d.audioEvents.emplace_back(Remark);
    d.allowSkip.push_back(false);
    return d;
}

float parameter(AudioEvent& e, const char* name) {
    // Starts at -1, a value no check here expects, so a read that writes nothing cannot pass for a
    // parameter of 0.
    float v = -1;
    e.instance.getParameter(name, &v);
    return v;
}

// The boy on his flat ground with his interactor and his hand, and the level's sound manager.
class FieldScene : public testsupport::BoyScene {
protected:
    void SetUp() override {
        BoyScene::SetUp();
        GameObject::create("GlobalController").addComponent<SoundManager>();
        const testsupport::CoreBoy core =
            testsupport::coreBoy({{0.4f, 1.5f, 0}, LayerMask::getMask({"Default"})});
        boy = core.object;
        pc = core.pc;
        front = core.front;
        GameObject& i = child(*boy, "Interactor", {});
        testsupport::triggerBox(i, {3, 1});
        pc->interactor = &i.addComponent<Interactor>();
        hand = &child(*boy, "Hand", {});
        pc->collectableManager = &hand->addComponent<CollectableManager>();
        // The boy is switched on last, when pc already has its interactor and its collectable
        // manager, so what runs on activation finds both.
        boy->setActive(true);
    }

    std::string poseName() const { return testsupport::playing(*front); }
    // Fetched anew at each use, since a change of pose may put another entry on track 0.
    const anim::TrackEntry* pose() const { return front->skeleton()->state()->current(0); }

    GameObject* boy = nullptr;
    GameObject* hand = nullptr;
    PlayerController* pc = nullptr;
    BaseAnimationControllerSkeleton* front = nullptr;
};

// --- The intro ---

class IntroScene : public FieldScene {
protected:
    anim::SkeletonAnimation& introSkeleton(const std::string& name) {
        // The least a skeleton needs here: one bone and two animations of 1 s, named as the
        // shuttle and the chartle are expected to play them. Being static, the data is built once
        // and serves both skeletons.
        static const nlohmann::json data = {
            {"bones", {{{"name", "root"}}}},
            {"animations", {{{"name", "animation"}, {"duration", 1}}, {{"name", "out2"}, {"duration", 1}}}}};
        auto& skel = GameObject::create(name).addComponent<anim::SkeletonAnimation>();
        skel.initialize(anim::SkeletonData::fromJson(data, name));
        return skel;
    }

    // The level's store with the intro; `separateEnd` makes `mf` a dialogue of its own that nothing
    // starts, as when a reload finds the closing dialogue already played.
    L2_Start& intro(bool separateEnd, bool playedBefore = false) {
        auto& lc = GameObject::create("LevelController").addComponent<LevelController>();
        lc.gameObject().setTag("LevelController");
        auto& s = GameObject::create("Start").addComponent<L2_Start>();
        s.blabla = &dialogue("Intro");
        // Without a separate end both fields point to one dialogue, so the end of the opening talk
        // is also the end of the intro.
        s.mf = separateEnd ? &dialogue("IntroEnd") : s.blabla.get();
        s._shuttle = &introSkeleton("Shuttle");
        s._chartle = &introSkeleton("Chartle");
        s.character = &GameObject::create("IntroBoy");
        // Set before the first frame and before lc.Init, so the script finds the dialogue already
        // played from the start, as after a reload.
        s.blabla->wasPlayed = playedBefore;
        frames(1);
        lc.Init(false);
        return s;
    }

    // The boy and s.character trade places: while he is held, his front view and hand are off and
    // the other figure is shown. expectHandedBack checks the reverse, but says nothing of the lamp
    // or his direction.
    void expectHeld(const L2_Start& s) {
        EXPECT_FALSE(pc->HasFreeWill());
        EXPECT_FALSE(front->isVisible());
        EXPECT_FALSE(pc->getLamp());
        EXPECT_FALSE(hand->activeSelf());
        EXPECT_EQ(pc->CurrentDir(), Direction::Right);
        EXPECT_TRUE(s.character->activeSelf());
    }

    void expectHandedBack(const L2_Start& s) {
        EXPECT_TRUE(pc->HasFreeWill());
        EXPECT_TRUE(front->isVisible());
        EXPECT_EQ(poseName(), "idle_nolamp");
        EXPECT_TRUE(hand->activeSelf());
        EXPECT_FALSE(s.character->activeSelf());
    }
};

TEST_F(IntroScene, HoldsTheBoyHiddenUntilTheDialogueEndsThenHandsHimBackOnce) {
    L2_Start& s = intro(false);
    expectHeld(s);
    const anim::TrackEntry* shuttle = s._shuttle->state()->current(0);
    ASSERT_NE(shuttle, nullptr);
    EXPECT_EQ(shuttle->animationName(), "animation");
    EXPECT_FALSE(shuttle->loop);
    EXPECT_EQ(s._chartle->state()->current(0)->animationName(), "out2");

    frames(3);
    ASSERT_TRUE(s.blabla->isPlaying);
    expectHeld(s);
    ASSERT_TRUE(runUntil([&] { return !s.mf->isPlaying; }, 3));
    // Checked with no further frame, so the hand-back has to come in the same frame in which the
    // dialogue is seen to end.
    expectHandedBack(s);

    // Handing back unsubscribed: a later end of the same dialogue leaves the boy alone.
    pc->SetSlave(nullptr);
    // SetSlave has just taken his free will again. A handler still subscribed would give it back
    // at this second end, and the last check would fail.
    s.mf->Play();
    ASSERT_TRUE(runUntil([&] { return !s.mf->isPlaying; }, 3));
    EXPECT_FALSE(pc->HasFreeWill());
}

TEST_F(IntroScene, AReloadAfterTheIntroDoesNotReplayItsDialogue) {
    L2_Start& s = intro(false, true);
    // Even with the dialogue already played the boy is held right after Init; he gets his freedom
    // back within the next three frames.
    expectHeld(s);
    frames(3);
    EXPECT_FALSE(s.blabla->isPlaying);
    expectHandedBack(s);
}

TEST_F(IntroScene, AnEndingDialogueThatDoesNotStartEndsTheIntroAtOnce) {
    L2_Start& s = intro(true);
    expectHeld(s);
    frames(3);
    // The opening dialogue is still running when the boy is handed back, which shows that the
    // intro ends with mf and not with blabla.
    EXPECT_TRUE(s.blabla->isPlaying);
    expectHandedBack(s);
}

// --- The rail cart ---

// A cart on a rail from x = 1 to x = 4 at y = 1.5, its margin 0.9 to its left; it sinks past `limitX`.
class CartScene : public FieldScene {
protected:
    L2_Cart& cart(float limitX = 10) {
        GameObject& r = GameObject::create("CartRail");
        auto& edge = r.addComponent<physics::EdgeCollider2D>();
        edge.isTrigger = true;
        edge.points = {{1, 1.5f}, {4, 1.5f}};
        GameObject& go = GameObject::create("Cart");
        // Kept inactive until the rail, the anchor and the other references are set, so no
        // component wakes half wired.
        go.setActive(false);
        go.setLayer(9);
        go.transform().setPosition({2, 1.5f, 0});
        auto& body = go.addComponent<physics::Body2D>();
        body.setKinematic(true);
        go.addComponent<physics::BoxCollider2D>().size = {1, 1};
        auto& f = go.addComponent<RailFollower>();
        f.Anchor = &child(go, "Anchor", {}).transform();
        f.Rail = &edge;
        auto& c = go.addComponent<L2_Cart>();
        c.rf = &f;
        // A child offset, so the margin travels with the cart: with the cart at x = 2 it stands at
        // 1.1.
        c.leftMargin = &child(go, "Margin", {-0.9f, 0, 0}).transform();
        c.visual = &child(go, "Visual", {});
        GameObject& drown = GameObject::create("Drown");
        drown.setActive(false);
        c.drown = &drown;
        GameObject& limit = GameObject::create("Limit");
        // The default of 10 lies beyond the rail's end at 4, so a cart sinks only in a test that
        // passes a nearer limit.
        limit.transform().setPosition({limitX, 1.5f, 0});
        c.limit = &limit.transform();
        c.blocker = &GameObject::create("Blocker");
        go.setActive(true);
        frames(20);
        return c;
    }

    // Taking hold has two stages: the press takes the boy's free will and clears ready within a
    // frame, while contact, the push pose and layer 11 may take up to 3 s more. The ASSERT macros
    // return without a value, so this must stay void, and a failure leaves this helper only, not
    // the test that called it.
    void takeHold(L2_Cart& c) {
        input->TapThisFrame(&InputManager::isInteracting);
        frames(1);
        ASSERT_FALSE(c.ready);
        ASSERT_FALSE(pc->HasFreeWill());
        ASSERT_TRUE(runUntil([&] { return c.inContact; }, 3));
        ASSERT_EQ(poseName(), "push_nolamp");
        ASSERT_EQ(c.visual->layer(), 11);
    }
};

TEST_F(CartScene, PushingMovesTheCartAndReversingSwitchesToPullingAtTheSameTime) {
    L2_Cart& c = cart();
    takeHold(c);
    joystick->joystickInput = {0.3f, 0};
    frames(Fps / 2);
    // From x = 2 in 45 frames, half a second: the cart has to average more than 1 unit a second.
    EXPECT_GT(c.transform().position().x, 2.5f);
    EXPECT_EQ(poseName(), "push_nolamp");
    EXPECT_EQ(pose()->timeScale, 1);
    EXPECT_EQ(pc->CurrentDir(), Direction::Right);

    // Read just before the reversal. The pull pose must carry on from this time plus one frame,
    // about 0.011 s; a pose started afresh would be near 0 instead.
    const float phase = pose()->trackTime();
    joystick->joystickInput = {-0.3f, 0};
    frames(1);
    EXPECT_EQ(poseName(), "pull_nolamp");
    EXPECT_NEAR(pose()->trackTime(), phase + 1.0f / Fps, 1e-3);
    const float before = c.transform().position().x;
    frames(Fps / 4);
    // Fps / 4 is 22 in whole numbers, so the cart has about 0.24 s to come back by more than 0.3.
    EXPECT_LT(c.transform().position().x, before - 0.3f);
}

TEST_F(CartScene, PushingAgainstTheRailsEndFreezesThePose) {
    L2_Cart& c = cart();
    takeHold(c);
    joystick->joystickInput = {0.9f, 0};
    // 135 frames, 1.5 s, to cover the 2 units from the start to the rail's end. The five frames
    // after that show that the cart stays there with the stick still pushed.
    frames(Fps * 3 / 2);
    ASSERT_NEAR(c.transform().position().x, 4, 1e-4);
    frames(5);
    EXPECT_NEAR(c.transform().position().x, 4, 1e-4);
    EXPECT_EQ(poseName(), "push_nolamp");
    // A time scale of 0 stops the push pose where it is; the boy keeps hold and does not fall back
    // to idle.
    EXPECT_EQ(pose()->timeScale, 0);
}

TEST_F(CartScene, PassingTheLimitSinksTheCartAndFreesTheBoy) {
    L2_Cart& c = cart(3);
    // Both pointers are taken before the push, so the checks afterwards do not depend on what the
    // cart's fields hold once it has sunk.
    GameObject* drown = c.drown.get();
    GameObject* blocker = c.blocker.get();
    takeHold(c);
    joystick->joystickInput = {0.9f, 0};
    ASSERT_TRUE(runUntil([&] { return !c.gameObject().activeSelf(); }, 2));
    // The cart is switched off rather than destroyed, so its position, contact flag and layer can
    // still be read.
    EXPECT_GT(c.transform().position().x, 3);
    EXPECT_TRUE(drown->activeSelf());
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(pc->HasFreeWill());
    EXPECT_FALSE(c.inContact);
    EXPECT_EQ(c.visual->layer(), 12);
}

TEST_F(CartScene, AnInteractPressLetsGoAndTheCartIsReadyASecondLater) {
    L2_Cart& c = cart();
    takeHold(c);
    // The input that took hold also lets go, and the boy is free within one frame. The cart itself
    // stays unready for longer, so another press cannot grab it at once.
    input->TapThisFrame(&InputManager::isInteracting);
    frames(1);
    EXPECT_TRUE(pc->HasFreeWill());
    EXPECT_FALSE(c.inContact);
    EXPECT_EQ(c.visual->layer(), 12);
    // With the frame above this makes 86 frames since the press, just short of a second; the next
    // seven bring it to 93, just past it.
    frames(Fps - 5);
    EXPECT_FALSE(c.ready);
    frames(7);
    EXPECT_TRUE(c.ready);
}

// --- The teddy bear, the walls and the zones: no boy rig needed ---

class FieldAudio : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixes the step at 1/90 s, so that frame counts such as Fps / 2 and the limits of
        // runUntil mean real spans of game time.
        Time::setTargetFrameRate(Fps);
        SceneManager::createScene("2_Field");
        GameObject::create("GlobalController").addComponent<SoundManager>();
    }
    // The limit is in seconds: the default of 5 allows 450 steps, and a fraction of a step is cut
    // off. The result says whether the condition came true, so callers wrap it in ASSERT_TRUE.
    template <class F>
    bool runUntil(F condition, float limit = 5) {
        return stepUntil(condition, static_cast<int>(limit * Fps));
    }
};

TEST_F(FieldAudio, TheBearSqueaksNineTimesWithItsOwnValuesAndTheRemarkFollowsTheFirst) {
    auto& b = GameObject::create("Bear").addComponent<L2_bear>();
    b.bear = AudioEvent("event:/SFX/2_Field/teddybear");
    b.dammit = AudioEvent(Remark);
    frames(1);
    b.Init();

    b.InteractWith(nullptr);
    // The value sent is the count before this squeeze: the first sends 0 and leaves count at 1.
    EXPECT_EQ(parameter(b.bear, "TEDDYBEAR"), 0);
    frames(2);
    ASSERT_TRUE(b.bear.IsPlaying());
    b.InteractWith(nullptr); // during the squeak: ignored, not counted
    EXPECT_EQ(b.count, 1);
    EXPECT_FALSE(b.dammit.IsPlaying());
    ASSERT_TRUE(runUntil([&] { return b.dammit.IsPlaying(); }, 2));
    EXPECT_FALSE(b.bear.IsPlaying()); // after the squeak's end
    b.InteractWith(nullptr);          // during the remark: ignored
    EXPECT_EQ(b.count, 1);
    // A squeeze during the remark is ignored, so the loop can start only after its end.
    ASSERT_TRUE(runUntil([&] { return !b.dammit.IsPlaying(); }, 3));

    // n is both the number of squeaks already counted and the value the next one should send. The
    // squeeze at n = 8 sends 8 and brings count to 9; the one at n = 9 is refused and leaves it
    // there.
    for (int n = 1; n <= 9; ++n) {
        b.InteractWith(nullptr);
        frames(1);
        if (n == 9) {
            EXPECT_FALSE(b.bear.IsPlaying()) << "the tenth squeeze";
            EXPECT_EQ(b.count, 9);
            break;
        }
        EXPECT_TRUE(b.bear.IsPlaying()) << n;
        EXPECT_EQ(parameter(b.bear, "TEDDYBEAR"), static_cast<float>(n));
        ASSERT_TRUE(runUntil([&] { return !b.bear.IsPlaying(); }, 2));
        // Two spare frames after the squeak give a wrongly repeated remark the chance to start
        // before the check.
        frames(2);
        EXPECT_FALSE(b.dammit.IsPlaying()) << "the remark follows the first squeeze only";
    }
}

TEST_F(FieldAudio, TheWallsFadeOutWhileTheBoyIsInsideAndTurnBackMidway) {
    GameObject& wall = GameObject::create("Wall");
    auto& a = child(wall, "Left").addComponent<render::SpriteRenderer>();
    auto& b = child(wall, "Right").addComponent<render::SpriteRenderer>();
    // Two different colours show that the fade touches alpha alone and that each sprite keeps its
    // own red and blue.
    a.setColor({1, 0, 0, 1});
    b.setColor({0, 0, 1, 1});
    GameObject& house = GameObject::create("House");
    testsupport::triggerBox(house, {4, 2});
    auto& w = house.addComponent<Field_HouseWall>();
    w.wall = &wall;
    GameObject& player = GameObject::create("Boy");
    player.setTag("Player");
    auto& boyBox = player.addComponent<physics::BoxCollider2D>();
    // Far outside the house's trigger, which spans x = -2 to 2, so the walls turn only when the
    // test calls the handlers itself.
    player.transform().setPosition({20, 0, 0});

    frames(Fps / 2); // faded in from 0
    EXPECT_EQ(a.color().a, 1);
    EXPECT_EQ(a.color().r, 1);
    EXPECT_EQ(b.color().b, 1);

    w.onTriggerEnter(boyBox);
    frames(Fps / 6); // about half the 0.35 s fade
    const float midway = a.color().a;
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.8f);
    w.onTriggerExit(boyBox);
    frames(2);
    // Two frames are enough to see the turn: the fade goes on from the alpha it had reached.
    // Starting again from 0 would leave it well below midway.
    EXPECT_GT(a.color().a, midway);
    frames(Fps / 2);
    EXPECT_EQ(a.color().a, 1);
    EXPECT_EQ(b.color().a, 1);
    EXPECT_EQ(b.color().r, 0);
}

TEST_F(FieldAudio, AZoneFollowsTheBoyAfterHeLeavesAndAZeroWidthZoneSendsZero) {
    auto& music = GameObject::create("Music").addComponent<L2_field_music>();
    music.music = AudioEvent("event:/Music/2_Field/field");
    music.FieldSnapshot = AudioEvent("snapshot:/2_Field/Field");
    music.RoomSnapshot = AudioEvent("snapshot:/2_Field/Room");
    auto& amb = GameObject::create("Ambience").addComponent<L2_amb_main>();
    amb.audioEvent = AudioEvent("event:/Ambience/2_Field/main");

    // The music zone spans x = 9..13 (object at 10, box offset 1, width 4).
    GameObject& mz = GameObject::create("MusicZone");
    mz.transform().setPosition({10, 0, 0});
    testsupport::triggerBox(mz, {4, 2}).offset = {1, 0};
    auto& zone = mz.addComponent<L2_music_zone>();
    zone.muz = &music;
    // The ambience zone has no width.
    GameObject& az = GameObject::create("AmbienceZone");
    testsupport::triggerBox(az, {0, 2});
    auto& flat = az.addComponent<L2_amb_main_param>();
    flat.muz = &amb;

    GameObject& player = GameObject::create("Boy");
    player.setTag("player"); // any case
    auto& boyBox = player.addComponent<physics::BoxCollider2D>();
    frames(1);
    music.Init();
    EXPECT_TRUE(music.music.IsPlaying());
    EXPECT_TRUE(music.FieldSnapshot.IsPlaying());
    frames(1);
    // The ambience plays without an Init call from the test, unlike the music above.
    EXPECT_TRUE(amb.audioEvent.IsPlaying());

    player.transform().setPosition({12, 0, 0});
    zone.onTriggerEnter(boyBox);
    flat.onTriggerEnter(boyBox);
    frames(1);
    // The boy at 12 is 3 units into a zone 4 wide that begins at 9, so 3 / 4 gives 75.
    EXPECT_NEAR(parameter(music.music, "02_field_grave"), 75, 1e-3);
    // He stands 12 units right of the zone with no width, where dividing by the width would have
    // no finite result; 0 is sent instead.
    EXPECT_EQ(parameter(amb.audioEvent, "house"), 0);

    // He leaves to the left and goes on walking: the zone still sends, pinned at 0.
    player.transform().setPosition({-30, 0, 0});
    // No exit handler is called. At -30 the share would be (-30 - 9) / 4 = -9.75, which is held at
    // 0.
    frames(1);
    EXPECT_EQ(parameter(music.music, "02_field_grave"), 0);
    // Overwrites the parameter behind the zone's back: had the zone gone quiet, 40 would still be
    // there a frame later.
    music.music.SetParameter("02_field_grave", 40);
    frames(1);
    EXPECT_EQ(parameter(music.music, "02_field_grave"), 0);
    EXPECT_EQ(parameter(amb.audioEvent, "house"), 0);
}

} // namespace
