#pragma once
// Characters for the controller tests: an engine on the fixture data at 32 frames per second (steps
// that floats add up exactly), and objects whose first child carries a skeleton or an armature.

#include "support/EngineFixture.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <string>

namespace animctl {

constexpr float Frame = 1.0f / 32;

class AnimScene : public testsupport::EngineTest {
protected:
    AnimScene() : EngineTest(testsupport::testPath("fixtures/data")) {}

    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setTargetFrameRate(32);
        engine::SceneManager::createScene("Test");
    }

    // A root object with a child "Skeleton" that loops "idle" of the named skeleton data.
    engine::anim::SkeletonAnimation& skeletonChild(engine::GameObject& root,
                                                   const std::string& data = "boy") {
        engine::GameObject& child = engine::GameObject::create("Skeleton");
        child.transform().setParent(&root.transform());
        auto& skel = child.addComponent<engine::anim::SkeletonAnimation>();
        skel.animationName = "idle";
        skel.initialize(data);
        return skel;
    }

    // A character driven by controller type C over a skeleton; the skeleton updates before it.
    template <class C>
    C& character(const std::string& data = "boy") {
        engine::GameObject& root = engine::GameObject::create("Boy");
        skeletonChild(root, data);
        return root.addComponent<C>();
    }

    // Seconds of frames.
    void run(float seconds) { frames(static_cast<int>(seconds * 32 + 0.5f)); }
    // Runs frames until the condition holds (at most `limit` seconds); false when it never did.
    template <class F>
    bool runUntil(F condition, float limit = 5) {
        return stepUntil(condition, static_cast<int>(limit * 32));
    }

    static engine::anim::TrackEntry* entry(engine::anim::AnimationState& state, int track = 0) {
        return state.current(track);
    }
    // The name of what plays on the track; empty when nothing does.
    static std::string playing(engine::anim::AnimationState& state, int track = 0) {
        engine::anim::TrackEntry* e = state.current(track);
        return e ? e->animationName() : std::string();
    }
};

} // namespace animctl
