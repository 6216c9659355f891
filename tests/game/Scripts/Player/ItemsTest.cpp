#include "support/EngineFixture.h"

#include "engine/audio/EventInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Scripts/Interfaces/ICharacterController.h"
#include "game/Scripts/Interfaces/IInteractable.h"
#include "game/Scripts/Managers/LevelController.h"
#include "game/Scripts/Managers/SoundManager.h"
#include "game/Scripts/Other/AppSettings.h"
#include "game/Scripts/Other/ScaleZone.h"
#include "game/Scripts/Player/Collectable.h"
#include "game/Scripts/Player/CollectableLayerChanger.h"
#include "game/Scripts/Player/CollectableManager.h"
#include "game/Scripts/Player/CollectableTracker.h"
#include "game/Scripts/Player/Interactor.h"
#include "game/Scripts/Player/PlayerCoords.h"
#include "game/Scripts/Player/ScaleZoneManager.h"
#include "game/Scripts/Player/ThrowManager.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace engine;
using namespace Veskal;

namespace {

// Something usable with a set layer and readiness, counting its uses.
class ItemsUsable : public Component, public IInteractable {
    ENGINE_COMPONENT(ItemsUsable, Component)

    int layer = 0;
    // InteractWith counts a use without looking at this flag, so a caller that picks an unready
    // entry shows up as a wrong count.
    bool ready = true;
    int uses = 0;

    int Layer() const override { return layer; }
    bool Ready() const override { return ready; }
    void Ready(bool r) override { ready = r; }
    void InteractWith(ICharacterController*) override { ++uses; }
};
ENGINE_REGISTER(ItemsUsable)

// A character that hands a pick-up straight to the hand, as the boy does half a second later.
class ItemsBoy : public Component, public ICharacterController {
    ENGINE_COMPONENT(ItemsBoy, Component)

    Ref<CollectableManager> hand;
    // Raised for each "pickUp" request, before the hand is asked, so it tells whether the request
    // arrived and not whether the hand took the item.
    int pickUps = 0;

    void SetDir(Direction) override {}
    void ShiftPosition(Vector3) override {}
    void SetPosition(Vector3) override {}
    void PerformAction(const std::string&, std::function<void()>) override {}
    // The completion callback is left unnamed and is not called, so nothing that waits for the end
    // of the action will happen with this boy. The item changes hands within the call itself,
    // which lets tests check the result without running frames.
    void PerformActionOnTarget(const std::string& action, GameObject* target,
                               std::function<void()>) override {
        if (action != "pickUp") return;
        ++pickUps;
        // The reference may have nothing behind it, in which case the request is counted and the
        // item stays where it is.
        if (CollectableManager* h = hand.get()) h->pickUp(target);
    }
    bool canInteract() override { return true; }
    GameObject* GetObject() override { return &gameObject(); }
};
ENGINE_REGISTER(ItemsBoy)

// A subscriber with a set answer, counting the questions.
class ItemsVoter : public Component {
    ENGINE_COMPONENT(ItemsVoter, Component)

    bool answer = true;
    int asked = 0;
    // Counts first and then answers, so tests can tell a subscriber that was skipped from one
    // whose answer was overruled.
    bool Answer(ICharacterController*) {
        ++asked;
        return answer;
    }
};
ENGINE_REGISTER(ItemsVoter)

// A level "T_Items" built in code: the store, the sound manager, and a boy whose kinematic body
// carries a hand over "Throw Manager", standing at (0, 1) inside a scale zone of 2.
class ItemsScene : public testsupport::EngineTest {
protected:
    // Builds the parts before linking them: the hand needs the coordinates and the zone manager,
    // and the boy needs the hand. The level controller is created but not initialised, because the
    // items do not exist yet.
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::createScene("T_Items");
        lc = &GameObject::create("Store").addComponent<LevelController>();
        lc->gameObject().setTag("LevelController");
        GameObject& sm = GameObject::create("Sound");
        sm.addComponent<SoundManager>();
        GameObject& b = GameObject::create("Player");
        b.setTag("Player");
        b.transform().setPosition({0, 1, 0});
        // A kinematic body is not moved by gravity, so the boy stays at his place without any
        // ground in the scene.
        b.addComponent<physics::Body2D>().bodyType = physics::BodyType::Kinematic;
        boy = &b.addComponent<ItemsBoy>();
        GameObject& h = child(b, "Hand");
        GameObject& tm = child(h, "Throw Manager");
        tm.addComponent<ThrowManager>();
        GameObject& zd = child(b, "ZoneDetector");
        auto& zc = zd.addComponent<physics::BoxCollider2D>();
        zc.isTrigger = true;
        // This small trigger lies well inside the scale zone made below. The overlap is found by
        // physics, so the scale of 2 is known only after some frames.
        zc.size = {0.5f, 0.5f};
        GameObject& coords = GameObject::create("Coords");
        bone = &GameObject::create("HandBone").transform();
        coords.addComponent<PlayerCoords>().hand = bone;
        hand = &h.addComponent<CollectableManager>();
        // The hand takes the carried item's rotation and scale from the bone held here, while the
        // item's position comes from its parent, the throw object.
        hand->playerCoords = coords.getComponent<PlayerCoords>();
        hand->sz = &zd.addComponent<ScaleZoneManager>();
        boy->hand = hand;
        GameObject& zone = GameObject::create("ScaleZone");
        zone.transform().setPosition({0, 1, 0});
        auto& c = zone.addComponent<physics::BoxCollider2D>();
        c.isTrigger = true;
        // Centred on (0, 1), the zone reaches from -10 to 10 in x and from -1 to 3 in y, which
        // covers the places where the items are first laid.
        c.size = {20, 4};
        zone.addComponent<ScaleZone>().scale = 2;
    }

    static GameObject& child(GameObject& parent, const std::string& name) {
        GameObject& c = GameObject::create(name);
        c.transform().setParent(&parent.transform());
        // Set after the parent, so the zero is measured from the parent and the child sits on its
        // origin. Set before, it would mean the world origin.
        c.transform().setLocalPosition({0, 0, 0});
        return c;
    }
    // A lying item: a dynamic body without gravity and a box.
    static Collectable& item(const std::string& name, const std::string& key, Vector2 at) {
        // Without gravity the item stays exactly at the given point, so positions can be compared
        // without ground below. The caller gets the Collectable before Init has been called here,
        // and can still set a hash, a sound or subscribers.
        GameObject& g = GameObject::create(name);
        g.transform().setPosition({at.x, at.y, 0});
        g.addComponent<physics::Body2D>().gravityScale = 0;
        g.addComponent<physics::BoxCollider2D>().size = {0.3f, 0.3f};
        auto& c = g.addComponent<Collectable>();
        c.key = key;
        return c;
    }
    static physics::Body2D& bodyOf(const Component& c) {
        // The result is dereferenced unchecked, so the object must have a Body2D, as those made by
        // item() do.
        return *c.gameObject().getComponent<physics::Body2D>();
    }
    std::string records() {
        // Reads the raw text under the scene's name plus "_c". If the file cannot be read, the
        // placeholder makes a failed comparison easy to understand.
        return io::readText(io::join(io::persistentDataPath(), "T_Items_c")).value_or("<missing>");
    }

    // Plain pointers into objects that belong to the scene. SetUp fills them, and they are good
    // only as long as those objects live.
    LevelController* lc = nullptr;
    ItemsBoy* boy = nullptr;
    CollectableManager* hand = nullptr;
    Transform* bone = nullptr;
};

// ---- the interactor's choice ------------------------------------------------------------------

struct ChoiceCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<int> layers; // entered in this order
    std::vector<bool> ready; // per entry
    int leaves = -1;         // an entry that leaves again, or -1
    int destroyed = -1;      // an entry destroyed while listed, or -1
    // Kept apart from the offered entry because the two calls can differ, as the case with layer
    // -500 shows.
    int used = -1;           // the entry Interact uses, or -1 for none
    int offered = -1;        // the entry GetInteractable gives, or -1 for none
};

class ItemsChoice : public testsupport::EngineTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Feeds the trigger handlers by hand, so the order of entry is exact and no physics step is
// needed. For layers 5 and 5 the entries tie and entry 1, which came later, is used; for 5 and 3
// entry 0 wins although it came first.
TEST_P(ItemsChoice, TheReadyOneWithTheHighestLayerIsUsedTheLaterOnATie) {
    const ChoiceCase& c = GetParam();
    SceneManager::createScene("T_Choice");
    auto& interactor = GameObject::create("Interactor").addComponent<Interactor>();
    std::vector<ItemsUsable*> usables;
    std::vector<physics::BoxCollider2D*> colliders;
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
        GameObject& g = GameObject::create("U" + std::to_string(i));
        auto& u = g.addComponent<ItemsUsable>();
        u.layer = c.layers[i];
        u.ready = c.ready[i];
        usables.push_back(&u);
        colliders.push_back(&g.addComponent<physics::BoxCollider2D>());
        interactor.onTriggerEnter(*colliders.back());
    }
    if (c.leaves >= 0) interactor.onTriggerExit(*colliders[static_cast<std::size_t>(c.leaves)]);
    // No exit is sent for the destroyed object, so the interactor still has it listed and must
    // pass over it by itself.
    if (c.destroyed >= 0) destroyImmediate(usables[static_cast<std::size_t>(c.destroyed)]->gameObject());
    // Asked before Interact, so the offer is read from the state that the use then starts from.
    IInteractable* offered = interactor.GetInteractable();
    interactor.Interact();
    for (std::size_t i = 0; i < usables.size(); ++i) {
        // The pointer to the destroyed entry dangles, so it must be skipped before it is
        // dereferenced.
        if (static_cast<int>(i) == c.destroyed) continue;
        EXPECT_EQ(usables[i]->uses, static_cast<int>(i) == c.used ? 1 : 0) << "entry " << i;
        EXPECT_EQ(offered == usables[i], static_cast<int>(i) == c.offered) << "entry " << i;
    }
    // The loop shows only that the offer is none of the living entries; this pins it down to null.
    if (c.offered < 0) {
        EXPECT_EQ(offered, nullptr);
    }
}

// The four numbers after the readiness list are leaves, destroyed, used and offered. In "OneLeft"
// entry 1 with layer 5 goes away, which leaves entry 0 with layer 3 to be used. In the last case
// Interact uses the entry with layer -500 while GetInteractable gives null.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemsChoice,
    ::testing::Values(ChoiceCase{"HigherLayerWins", {5, 3}, {true, true}, -1, -1, 0, 0},
                      ChoiceCase{"TieGoesToTheLater", {5, 5}, {true, true}, -1, -1, 1, 1},
                      ChoiceCase{"NotReadySkipped", {5, 3}, {false, true}, -1, -1, 1, 1},
                      ChoiceCase{"NothingReady", {5, 3}, {false, false}, -1, -1, -1, -1},
                      ChoiceCase{"OneLeft", {3, 5}, {true, true}, 1, -1, 0, 0},
                      ChoiceCase{"OneDestroyed", {3, 5}, {true, true}, -1, 1, 0, 0},
                      ChoiceCase{"BelowMinus100OnlyForInteract", {-500}, {true}, -1, -1, 0, -1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The list holds objects and not colliders: two entries of the same object give a size of 1. The
// first exit removes it, although the other collider has sent no exit, so Interact then finds
// nothing to use.
TEST_F(ItemsScene, AnObjectWithTwoCollidersIsListedOnceAndLeavesWithEither) {
    auto& interactor = GameObject::create("Interactor").addComponent<Interactor>();
    GameObject& g = GameObject::create("Two");
    auto& u = g.addComponent<ItemsUsable>();
    auto& first = g.addComponent<physics::BoxCollider2D>();
    auto& second = g.addComponent<physics::BoxCollider2D>();
    interactor.onTriggerEnter(first);
    interactor.onTriggerEnter(second);
    EXPECT_EQ(interactor.interactableObjects.size(), 1u);
    interactor.onTriggerExit(second);
    interactor.Interact();
    EXPECT_EQ(u.uses, 0);
    EXPECT_TRUE(interactor.interactableObjects.empty());
}

// ---- the pick-up question ---------------------------------------------------------------------

TEST_F(ItemsScene, TheLastSubscriberDecidesAndAVetoKeepsTheItemWhereItLiesSilently) {
    // Each case lays a new item, subscribes its voters in order and asks once. A veto must show in
    // three places: no request reaches the boy, the pick-up sound stays stopped and the hand does
    // not hold the item.
    struct Case {
        const char* name;
        std::vector<bool> answers;
        int destroyedLast; // 1: the last subscriber's owner is destroyed before the question
        bool picked;
    };
    // With answers yes and no the last one counts, so the item stays. In the final row that "no"
    // belongs to the destroyed voter, so the earlier "yes" is what remains and the item is picked
    // up.
    const Case cases[] = {
        {"no subscriber", {}, 0, true},
        {"yes then no", {true, false}, 0, false},
        {"no then yes", {false, true}, 0, true},
        {"a destroyed last one gives no answer", {true, false}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Collectable& it = item(std::string("Item_") + c.name, "fuse", {3, 1});
        it.pickUp = AudioEvent("event:/SFX/Doors/door_locked");
        it.Init();
        std::vector<ItemsVoter*> voters;
        for (bool a : c.answers) {
            auto& v = GameObject::create("Voter").addComponent<ItemsVoter>();
            v.answer = a;
            it.onInteract.add(&v, &ItemsVoter::Answer);
            voters.push_back(&v);
        }
        if (c.destroyedLast) destroyImmediate(voters.back()->gameObject());
        // The same boy serves all the cases and his count keeps growing, so only the difference
        // belongs to this case.
        const int before = boy->pickUps;
        it.InteractWith(boy);
        EXPECT_EQ(boy->pickUps - before, c.picked ? 1 : 0);
        EXPECT_EQ(it.pickUp.instance.playbackState() != audio::PlaybackState::Stopped, c.picked);
        EXPECT_EQ(hand->Item() == &it.gameObject(), c.picked);
        // Empties the hand so that the next case does not begin with this item still held.
        if (hand->Item()) hand->DropItem();
    }
}

// The same pair is added twice, and one removal takes away just one of the two: the question still
// reaches the voter once and gets its "no". After the second removal there is nothing left to
// remove, and a question without subscribers is answered with yes.
TEST_F(ItemsScene, SubscribersAreRemovedByIdentityTheMostRecentFirst) {
    Collectable& it = item("Item", "fuse", {3, 1});
    auto& v = GameObject::create("Voter").addComponent<ItemsVoter>();
    v.answer = false;
    it.onInteract.add(&v, &ItemsVoter::Answer);
    it.onInteract.add(&v, &ItemsVoter::Answer);
    EXPECT_TRUE(it.onInteract.remove(&v, &ItemsVoter::Answer));
    EXPECT_FALSE(it.AskSubscribers(boy));
    EXPECT_EQ(v.asked, 1);
    EXPECT_TRUE(it.onInteract.remove(&v, &ItemsVoter::Answer));
    EXPECT_FALSE(it.onInteract.remove(&v, &ItemsVoter::Answer));
    EXPECT_TRUE(it.AskSubscribers(boy));
}

// ---- the hand ---------------------------------------------------------------------------------

TEST_F(ItemsScene, TheHandCarriesOneItemPosedOnTheBoneAndDropsOrConsumesIt) {
    // Follows two items through the hand in stages that build on each other: A is taken and posed,
    // B replaces A, and B is consumed.
    Collectable& a = item("A", "fuse", {3, 1});
    Collectable& b = item("B", "Battery", {-3, 1});
    // Given a tag of its own so that the change to "Untagged" on pick-up can be seen.
    a.gameObject().setTag("Item");
    a.transform().setLocalScale({0.5f, 0.5f, 1});
    // Lets the detector sense the scale zone. The hand works out scly at pick-up, so the zone's
    // scale must be known before that.
    frames(3);
    ASSERT_EQ(hand->sz->GetScale(), 2);
    ASSERT_TRUE(hand->CanPickUp());
    hand->pickUp(&a.gameObject());
    EXPECT_FALSE(a.Ready());
    EXPECT_TRUE(bodyOf(a).isKinematic());
    EXPECT_EQ(a.gameObject().tag(), "Untagged");
    EXPECT_EQ(a.gameObject().layer(), 11);
    EXPECT_EQ(a.transform().parent()->gameObject().name(), "Throw Manager");
    EXPECT_EQ(a.transform().localPosition(), Vector3::zero());
    EXPECT_FLOAT_EQ(hand->scly, 4) << "|zone 2 / local x 0.5|";
    EXPECT_FALSE(hand->CanPickUp());

    // Carried: the pose follows the hand bone, turned half round, sized down by scly.
    bone->setEulerZ(-30);
    // The mirrored bone shows that the sign of its scale reaches the item as well as its size.
    bone->setLocalScale({-1, 1, 1});
    frames(1);
    // An angle of -30 reads as 330; adding the half turn gives 510, which is 150 after a full turn
    // is taken off.
    EXPECT_NEAR(a.transform().eulerZ(), 150, 1e-3f) << "(330 + 180) degrees";
    // The bone's scale divided by scly: -1 / 4 is -0.25 and 1 / 4 is 0.25, while z stays at 1.
    EXPECT_EQ(a.transform().localScale(), (Vector3{-0.25f, 0.25f, 1}));

    // Taking B drops A where it is, dynamic and ready; A keeps the hand's tag and layer.
    const Vector3 where = a.transform().position();
    // The position was noted in world space just before this call, so it can be compared although
    // A loses its parent in the swap.
    hand->pickUp(&b.gameObject());
    EXPECT_EQ(hand->Item(), &b.gameObject());
    EXPECT_EQ(hand->HeldCollectable(), &b);
    EXPECT_TRUE(a.Ready());
    EXPECT_FALSE(bodyOf(a).isKinematic());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(a.transform().position(), where);
    EXPECT_EQ(a.gameObject().tag(), "Untagged");
    EXPECT_EQ(a.gameObject().layer(), 11);

    // Consuming does not destroy the object. It is parked at (-1000, 0, 0), unready, kinematic and
    // without a parent, so the reference to B can still be used and a checkpoint can still record
    // it.
    hand->DeleteItem();
    EXPECT_TRUE(hand->CanPickUp());
    EXPECT_EQ(b.transform().position(), (Vector3{-1000, 0, 0}));
    EXPECT_FALSE(b.Ready());
    EXPECT_TRUE(bodyOf(b).isKinematic());
    EXPECT_EQ(bodyOf(b).velocity(), Vector2::zero());
    EXPECT_EQ(b.transform().parent(), nullptr);
}

// The hand divides the zone scale by the item's x scale, which would fail for 0. With 1 in its
// place the result is 2 / 1 = 2.
TEST_F(ItemsScene, AnItemOfZeroScaleIsHeldAsIfItsScaleWereOneWithOneWarning) {
    Collectable& a = item("Flat", "fuse", {3, 1});
    a.transform().setLocalScale({0, 1, 1});
    frames(3);
    // Cleared after the first frames, so the counts below cover only the pick-up and the carrying.
    log_->clear();
    hand->pickUp(&a.gameObject());
    EXPECT_FLOAT_EQ(hand->scly, 2);
    EXPECT_EQ(log_->count("local x scale of 0"), 1);
    // The pose is renewed while the item is carried. The total must still be 1 afterwards, so the
    // warning belongs to the pick-up and not to each frame.
    frames(2);
    EXPECT_EQ(log_->count(LogLevel::Warning), 1);
}

// The picture starts on layer 12, moves to 11 when the item is used and returns to 12 after the
// drop.
TEST_F(ItemsScene, ThePictureComesToTheFrontWhileTheItemIsReachedForAndHeld) {
    Collectable& a = item("A", "fuse", {3, 1});
    GameObject& visual = child(a.gameObject(), "Visual");
    visual.setLayer(12);
    auto& changer = a.gameObject().addComponent<CollectableLayerChanger>();
    changer.Visual = &visual;
    frames(1);
    a.InteractWith(boy);
    // Checked with no frame in between, so the layer must change within InteractWith itself and
    // not in a later update.
    EXPECT_EQ(visual.layer(), 11);
    frames(2);
    EXPECT_EQ(visual.layer(), 11) << "held";
    hand->DropItem();
    frames(1);
    EXPECT_EQ(visual.layer(), 12);
    EXPECT_FALSE(changer.incontact);
}

// ---- the checkpoint ---------------------------------------------------------------------------

TEST_F(ItemsScene, TheKeyUsesTheLocaleFreeIdentityHash) {
    // The hashed text is made of the key, a dash, the object's name and a number written with a
    // decimal point. The file path then joins the scene name and that hash, so both must be the
    // same on each run for a record to be found again.
    Collectable& a = item("Fuse", "fuse", {1.5f, 2});
    lc->Init(false);
    EXPECT_EQ(a.hash, AppSettings::GetHashString("fuse-Fuse1500.085"));
    EXPECT_EQ(a.filePath, "A-A/T_Items_collect_" + a.hash + ".json");
    Collectable& given = item("Given", "fuse", {0, 0});
    // Set before Init, which fills in a hash only where none was given.
    given.hash = "ABC";
    given.Init();
    EXPECT_EQ(given.filePath, "A-A/T_Items_collect_ABC.json") << "an editor-made hash is kept";
}

// Saves one item in each of three states, disturbs all three and loads. Each state must be
// restored in full: parent, readiness, body type and position.
TEST_F(ItemsScene, LyingHeldAndConsumedItemsComeBackFromTheCheckpoint) {
    Collectable& lying = item("Lying", "fuse", {3, 1});
    Collectable& held = item("Held", "Battery", {-3, 1});
    Collectable& gone = item("Gone", "CarKey", {5, 1});
    auto& voter = GameObject::create("Voter").addComponent<ItemsVoter>();
    voter.answer = false; // a loaded held item goes back to the hand whatever the answer
    held.onInteract.add(&voter, &ItemsVoter::Answer);
    lc->Init(false);
    frames(2);
    // Moved away from its starting point, so finding it at x = 4 later proves that the record was
    // used and not the place where it was created.
    lying.transform().setPosition({4, 1, 0});
    hand->pickUp(&gone.gameObject());
    hand->DeleteItem();
    hand->pickUp(&held.gameObject());
    frames(1);
    lc->Save();
    // The backslashes are part of the expected text: the item's own record is stored as a string
    // inside the file, so its quotes are escaped.
    EXPECT_THAT(records(), ::testing::HasSubstr(R"(\"key\":\"Battery\",\"ready\":false,\"layer\":5,)"
                                                R"(\"throwable\":true,\"playerparent\":true,)"
                                                R"(\"nullparent\":false,\"isKinematic\":true)"));

    // Everything changes: the held item is dropped elsewhere, the others picked up and moved.
    hand->DropItem();
    held.transform().setPosition({8, 1, 0});
    // The lying item now sits in the hand, so loading has to free it and also make room for the
    // item that was held at the save.
    hand->pickUp(&lying.gameObject());
    gone.transform().setPosition({0, 5, 0});
    // A consumed item that looks usable again; loading must make it unready and send it back to
    // its parking place.
    gone.Ready(true);
    ASSERT_TRUE(lc->Load());

    EXPECT_EQ(hand->Item(), &held.gameObject()) << "the held item is back in the hand";
    // The direct pickUp calls above do not ask subscribers, so this one question comes from the
    // load.
    EXPECT_EQ(voter.asked, 1) << "its subscribers ran once";
    EXPECT_FALSE(held.Ready());
    EXPECT_TRUE(bodyOf(held).isKinematic());
    EXPECT_EQ(held.transform().parent()->gameObject().name(), "Throw Manager");

    EXPECT_TRUE(lying.Ready());
    EXPECT_FALSE(bodyOf(lying).isKinematic());
    EXPECT_EQ(lying.transform().parent(), nullptr);
    EXPECT_EQ(lying.transform().position(), (Vector3{4, 1, 0}));

    EXPECT_FALSE(gone.Ready());
    EXPECT_TRUE(bodyOf(gone).isKinematic());
    EXPECT_EQ(gone.transform().position(), (Vector3{-1000, 0, 0}));
}

// Same key, name and starting place give the same hash and so the same path. The records hold x =
// 4 and x = 6, but a search by path finds the first, and both twins end at 4.
TEST_F(ItemsScene, IdenticalItemsShareAKeyAndBothLoadTheFirstRecord) {
    Collectable& first = item("Twin", "fuse", {3, 1});
    Collectable& second = item("Twin", "fuse", {3, 1});
    lc->Init(false);
    EXPECT_EQ(first.filePath, second.filePath);
    first.transform().setPosition({4, 1, 0});
    second.transform().setPosition({6, 1, 0});
    lc->Save();
    // Moved to 0 so that the 4 below can come only from loading.
    second.transform().setPosition({0, 1, 0});
    ASSERT_TRUE(lc->Load());
    EXPECT_EQ(first.transform().position().x, 4);
    EXPECT_EQ(second.transform().position().x, 4);
}

// ---- the tracker zone -------------------------------------------------------------------------

class ItemsTracker : public ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        GameObject& z = GameObject::create("FuseZone");
        z.transform().setPosition({0, 1, 0});
        auto& c = z.addComponent<physics::BoxCollider2D>();
        c.isTrigger = true;
        // The zone reaches from -1.5 to 1.5 in x and from -0.5 to 2.5 in y. The boy stands in its
        // middle, so an item in his hand is still inside it.
        c.size = {3, 3};
        tracker = &z.addComponent<CollectableTracker>();
        tracker->key = "fuse";
    }
    CollectableTracker* tracker = nullptr;
};

// Counting needs both the right key and an item that is not held. The battery fails on the key;
// the fuse counts while it lies there and stops counting once it is in the hand, even though it
// has not left.
TEST_F(ItemsTracker, ALyingFuseCountsABatteryDoesNotAndTheHandTakesItOut) {
    Collectable& battery = item("Battery", "Battery", {0.5f, 1});
    frames(3);
    EXPECT_FALSE(tracker->Inside()) << "a battery is ignored";
    Collectable& fuse = item("Fuse", "fuse", {-0.5f, 1});
    frames(3);
    EXPECT_TRUE(tracker->Inside());
    EXPECT_EQ(tracker->Item(), &fuse);
    hand->pickUp(&fuse.gameObject());
    frames(3);
    EXPECT_FALSE(tracker->Inside()) << "picked up, though still inside the zone";
    EXPECT_EQ(tracker->Item(), nullptr);
    (void)battery;
}

// Picking up and dropping happen inside the zone, so no new entry is reported on the drop. The
// tracker must therefore keep a held fuse in view and judge it again when it is released.
TEST_F(ItemsTracker, AFuseDroppedWhereItWasPickedUpCountsAgain) {
    Collectable& fuse = item("Fuse", "fuse", {0, 1});
    frames(3);
    ASSERT_TRUE(tracker->Inside());
    hand->pickUp(&fuse.gameObject());
    frames(5);
    ASSERT_FALSE(tracker->Inside());
    hand->DropItem();
    frames(3);
    EXPECT_TRUE(tracker->Inside()) << "its collider never left the zone";
    EXPECT_EQ(tracker->Item(), &fuse);
}

TEST_F(ItemsTracker, AFuseCarriedOutAndDroppedThereDoesNotCount) {
    Collectable& fuse = item("Fuse", "fuse", {0, 1});
    frames(3);
    hand->pickUp(&fuse.gameObject());
    frames(2);
    // The hand is a child of the boy, so the fuse goes with him to x = 10, far beyond the zone's
    // edge at 1.5. The frames after this let physics notice that it has left before it is dropped.
    boy->transform().setPosition({10, 1, 0});
    frames(3);
    hand->DropItem();
    frames(3);
    EXPECT_FALSE(tracker->Inside());
}

} // namespace
