/*
 * Checks how position, distance and snapshots turn into the volume that is heard. Positions come
 * from set3DAttributes or from an attached object, and the volume is worked out in the next
 * update, so a frame runs between a change and its check. The step sound falls off linearly from 1
 * at its minimum distance to 0 at its maximum. An active snapshot multiplies the volume of other
 * events.
 */
#include "AudioFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflect.h"

using namespace audiotest;

namespace {

class Spatial : public AudioTest {};

// Carries no data. The attachment only needs a component whose end it can notice.
struct Body : engine::Component {
    ENGINE_COMPONENT(Body, engine::Component)
};
ENGINE_REGISTER(Body)

TEST_F(Spatial, AttachedAttributesFollowTheMovedObjectAndItsVelocity) {
    auto& go = engine::GameObject::create("Emitter");
    go.transform().setPosition({2, 0, 0});
    auto& body = go.addComponent<Body>();
    EventInstance step = play("event:/SFX/Step");
    ASSERT_EQ(step.attachTo(go.transform(), &body), Result::Ok);
    // Attaching takes over the position at once, before a frame has run.
    EXPECT_EQ(step.attributes3D().position, engine::Vector3(2, 0, 0));

    go.transform().setPosition({6, 0, 0});
    frame();
    EXPECT_EQ(step.attributes3D().position, engine::Vector3(6, 0, 0));
    EXPECT_EQ(step.attributes3D().velocity, engine::Vector3(64, 0, 0)); // 4 units in 1/16 s
    // Linear rolloff from full at 1 to silent at 11: distance 6 is half way.
    EXPECT_FLOAT_EQ(step.effectiveVolume(), 0.5f);

    frame();
    EXPECT_EQ(step.attributes3D().velocity, engine::Vector3::zero());

    // Once the body goes, the instance keeps its last place.
    engine::destroyImmediate(body);
    go.transform().setPosition({0, 0, 0});
    frame();
    EXPECT_EQ(step.attributes3D().position, engine::Vector3(6, 0, 0));
}

TEST_F(Spatial, ListenerDistanceAndDistancePropertiesSetTheHeardVolume) {
    EventInstance step = play("event:/SFX/Step");
    engine::audio::Attributes3D at;
    // Heard is 1 - (distance - minimum) / (maximum - minimum), held between 0 and 1. Distance 3
    // with minimum 2 and the event's own maximum 11 gives 1 - 1/9. Distance 15 with maximum 21
    // gives 1 - 14/20 = 0.3.
    const struct {
        float distance;
        float minimum, maximum; // -1: the event's own
        float heard;
    } cases[] = {{0.5f, -1, -1, 1}, {1, -1, -1, 1},           {11, -1, -1, 0},
                 {20, -1, -1, 0},   {3, 2, -1, 1 - 1 / 9.0f}, {15, -1, 21, 0.3f}};
    for (const auto& c : cases) {
        // Both are written in each round, so the -1 of one case clears the override of the case
        // before. One instance serves the whole test: its seven frames reach 375 ms, well before
        // its end at 1000 ms.
        step.setProperty(3, c.minimum);
        step.setProperty(4, c.maximum);
        at.position = {0, c.distance, 0};
        step.set3DAttributes(at);
        engine::audio::Attributes3D listener;
        listener.position = {0, 0, 0};
        audio().setListenerAttributes(listener);
        frame();
        EXPECT_NEAR(step.effectiveVolume(), c.heard, 1e-5f) << "distance " << c.distance;
    }
    // The listener moving counts as much as the instance moving: 4 from the instance at 15.
    engine::audio::Attributes3D listener;
    listener.position = {0, 11, 0};
    audio().setListenerAttributes(listener);
    step.setProperty(4, -1);
    frame();
    // With the maximum back at 11 the result is 1 - (4 - 1) / (11 - 1) = 0.7.
    EXPECT_NEAR(step.effectiveVolume(), 0.7f, 1e-5f);
}

TEST_F(Spatial, TwoDimensionalEventsIgnoreDistanceAndHonourVolume) {
    EventInstance theme = play("event:/Music/Theme");
    engine::audio::Attributes3D far;
    far.position = {500, 0, 0};
    theme.set3DAttributes(far);
    theme.setVolume(0.8f);
    frame();
    EXPECT_FLOAT_EQ(theme.effectiveVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().nullOutput()->volume(theme), 0.8f);
}

TEST_F(Spatial, SnapshotScalesEveryEventWhileActive) {
    EventInstance theme = play("event:/Music/Theme");
    EventInstance pause = play("snapshot:/Pause");
    EXPECT_TRUE(pause.description().isSnapshot());
    frame();
    EXPECT_FLOAT_EQ(theme.effectiveVolume(), 0.5f);
    // Snapshots are not voices of their own.
    EXPECT_EQ(audio().nullOutput()->voices().size(), 1u);
    pause.stop(StopMode::AllowFadeOut);
    frame();
    // The snapshot fades out over two steps. After the first it has half its weight, so it takes
    // away half of 0.5 and leaves 0.75.
    EXPECT_FLOAT_EQ(theme.effectiveVolume(), 1.0f - 0.5f * 0.5f);
    frame();
    EXPECT_FLOAT_EQ(theme.effectiveVolume(), 1.0f);
    EXPECT_EQ(pause.playbackState(), PlaybackState::Stopped);
}

} // namespace
