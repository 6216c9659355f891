#include "AudioFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

using namespace audiotest;

namespace {

class Listener : public AudioTest {
protected:
    // A step sound held at the origin: linear rolloff from full at 1 to silent at 11.
    EventInstance stepAtOrigin() {
        EventInstance step = play("event:/SFX/Step");
        step.set3DAttributes({});
        return step;
    }

    AudioListener& listenerAt(const char* name, engine::Vector3 position) {
        auto& go = engine::GameObject::create(name);
        go.transform().setPosition(position);
        return go.addComponent<AudioListener>();
    }

    engine::Vector3 heardFrom() { return audio().listenerAttributes().position; }
};

TEST_F(Listener, TheListenersObjectSetsWhereAndHowFastEventsAreHeard) {
    EventInstance step = stepAtOrigin();
    // Placed by type name, as a scene file places it.
    auto& ears = engine::GameObject::create("Ears");
    ears.transform().setPosition({6, 0, 0});
    ASSERT_NE(ears.addComponent("AudioListener"), nullptr);
    frame();
    EXPECT_FLOAT_EQ(step.effectiveVolume(), 0.5f);
    EXPECT_EQ(audio().listenerAttributes().velocity, engine::Vector3::zero()); // taking over is no jump

    ears.transform().setPosition({2, 0, 0});
    frame();
    EXPECT_FLOAT_EQ(step.effectiveVolume(), 0.9f);
    EXPECT_EQ(audio().listenerAttributes().velocity, engine::Vector3(-64, 0, 0)); // 4 units in 1/16 s

    frame();
    EXPECT_EQ(audio().listenerAttributes().velocity, engine::Vector3::zero());

    // The world position counts: moving a parent carries the listener away.
    auto& rig = engine::GameObject::create("Rig");
    ears.transform().setParent(&rig.transform());
    rig.transform().setPosition({9, 0, 0});
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(11, 0, 0));
    EXPECT_FLOAT_EQ(step.effectiveVolume(), 0.0f);

    // A listener set by hand holds only until the next update while the component is there.
    engine::audio::Attributes3D byHand;
    byHand.position = {1, 0, 0};
    audio().setListenerAttributes(byHand);
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(11, 0, 0));
    EXPECT_EQ(audio().listenerAttributes().velocity, engine::Vector3::zero());
}

TEST_F(Listener, TheFirstEnabledListenerInLookupOrderWins) {
    AudioListener& first = listenerAt("First", {3, 0, 0});
    AudioListener& second = listenerAt("Second", {6, 0, 0});
    AudioListener& third = listenerAt("Third", {9, 0, 0});
    first.setEnabled(false);
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(6, 0, 0));

    // Lookup order, not the order of enabling, picks among several.
    third.transform().setSiblingIndex(0);
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(9, 0, 0));
    third.gameObject().setActive(false);
    first.setEnabled(true);
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(3, 0, 0));

    // With every listener disabled or inactive, moving their objects moves nothing.
    first.setEnabled(false);
    second.setEnabled(false);
    first.transform().setPosition({-5, 0, 0});
    second.transform().setPosition({-5, 0, 0});
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(3, 0, 0));

    // Enabled again, the listener takes over where its object now is, with no speed from the gap.
    first.setEnabled(true);
    frame();
    EXPECT_EQ(heardFrom(), engine::Vector3(-5, 0, 0));
    EXPECT_EQ(audio().listenerAttributes().velocity, engine::Vector3::zero());
}

TEST_F(Listener, DestroyingTheListenerLeavesItsLastAttributes) {
    EventInstance step = stepAtOrigin();
    AudioListener& ears = listenerAt("Ears", {4, 0, 0});
    frame();
    ears.transform().setPosition({6, 0, 0});
    frame();
    const engine::audio::Attributes3D last = audio().listenerAttributes();

    engine::GameObject& go = ears.gameObject();
    engine::destroyImmediate(ears);
    go.transform().setPosition({0, 0, 0});
    frame();
    EXPECT_EQ(heardFrom(), last.position);
    EXPECT_EQ(audio().listenerAttributes().velocity, last.velocity);
    EXPECT_FLOAT_EQ(step.effectiveVolume(), 0.5f);

    // Without a listener component, what is set by hand stays.
    engine::audio::Attributes3D byHand;
    byHand.position = {1, 0, 0};
    audio().setListenerAttributes(byHand);
    frame();
    EXPECT_EQ(heardFrom(), byHand.position);
    EXPECT_FLOAT_EQ(step.effectiveVolume(), 1.0f);
}

} // namespace
