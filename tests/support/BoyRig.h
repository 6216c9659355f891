#pragma once
// The boy's rig built in code, for the tests that drive him through his controller: the managers he
// finds at creation, a core boy that each test completes with its own parts, and the small scene pieces
// those tests build around him.

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Transform;
namespace physics {
class Body2D;
class BoxCollider2D;
} // namespace physics
} // namespace engine
namespace Porting {
class VirtualJoystick;
}
namespace Veskal {
class BaseAnimationControllerSkeleton;
class GameManager;
class InputManager;
class PlayerController;
} // namespace Veskal

namespace testsupport {

// A child of `parent` at a local position.
engine::GameObject& child(engine::GameObject& parent, const std::string& name, engine::Vector3 local = {});
// A trigger box of `size` on `go`.
engine::physics::BoxCollider2D& triggerBox(engine::GameObject& go, engine::Vector2 size);
// A still box on `layer` centred on `center`.
engine::GameObject& block(const std::string& name, int layer, engine::Vector2 center, engine::Vector2 size);

// A direct child of the boy tagged "ArmatureAnim" whose first child carries the skeleton of `data`,
// playing "idle".
Veskal::BaseAnimationControllerSkeleton& skeletonRig(engine::GameObject& boy, const std::string& name,
                                                     const std::string& data);
// The animation on track 0 of the controller's skeleton; empty for none.
std::string playing(const Veskal::BaseAnimationControllerSkeleton& c);

// The boy left still (tagged "Player", his controller disabled), for tests that only read him.
Veskal::PlayerController& stillBoy(engine::GameObject& go);

struct CoreBoySpec {
    engine::Vector3 at;
    // What his ground check stands on.
    engine::LayerMask groundMask;
    // His box's friction.
    float friction = 0;
};

struct CoreBoy {
    engine::GameObject* object = nullptr;
    engine::physics::Body2D* body = nullptr;
    engine::physics::BoxCollider2D* box = nullptr;
    Veskal::PlayerController* pc = nullptr;
    engine::Transform* obstacle = nullptr;
    Veskal::BaseAnimationControllerSkeleton* front = nullptr;
};

// The boy "Boy" on layer 8 facing left: a body that does not turn, a 0.6 x 1 box, his controller, the
// ground check below him and the obstacle check ahead, and the front skeleton over "boy". He is left
// inactive, so that a test adds its own parts before he wakes.
CoreBoy coreBoy(const CoreBoySpec& spec);

// The boy's scene at the game's rate: flat ground (top at y = 1) and the managers he finds at creation
// (the game manager, the input manager over a virtual stick, the camera manager).
class BoyScene : public EngineTest {
protected:
    static constexpr int Fps = 90;

    void SetUp() override;

    // Runs frames until the condition holds, at most `limit` seconds of frames.
    template <class F>
    bool runUntil(F condition, float limit = 5) {
        return stepUntil(condition, static_cast<int>(limit * Fps));
    }

    Veskal::GameManager* gm = nullptr;
    Porting::VirtualJoystick* joystick = nullptr;
    Veskal::InputManager* input = nullptr;
};

} // namespace testsupport
