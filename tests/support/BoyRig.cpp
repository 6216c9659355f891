/*
 * Builds the boy, the ground and the managers directly as engine objects, so a test needs no scene
 * file. BoyScene::SetUp makes the scene and the managers first, because the boy looks for them
 * when he wakes. A test then calls coreBoy, which composes him from child and skeletonRig, adds
 * its own parts to the returned pointers and activates him.
 */
#include "support/BoyRig.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Porting/Scripts/Input/VirtualJoystick.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Managers/CamManager.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Player/PlayerController.h"

using namespace engine;
using namespace Veskal;

namespace testsupport {

GameObject& child(GameObject& parent, const std::string& name, Vector3 local) {
    GameObject& c = GameObject::create(name);
    // The parent is set first, so the position that follows is measured from the parent and not
    // from the scene's origin.
    c.transform().setParent(&parent.transform());
    c.transform().setLocalPosition(local);
    return c;
}

physics::BoxCollider2D& triggerBox(GameObject& go, Vector2 size) {
    auto& c = go.addComponent<physics::BoxCollider2D>();
    c.size = size;
    c.isTrigger = true;
    return c;
}

GameObject& block(const std::string& name, int layer, Vector2 center, Vector2 size) {
    GameObject& go = GameObject::create(name);
    go.setLayer(layer);
    go.transform().setPosition({center.x, center.y, 0});
    go.addComponent<physics::BoxCollider2D>().size = size;
    return go;
}

BaseAnimationControllerSkeleton& skeletonRig(GameObject& boy, const std::string& name,
                                             const std::string& data) {
    GameObject& arm = child(boy, name);
    arm.setTag("ArmatureAnim");
    auto& skel = child(arm, name + "Mesh").addComponent<anim::SkeletonAnimation>();
    // The animation is named before initialize, so the name is already in place when the skeleton
    // is built from the data.
    skel.animationName = "idle";
    skel.initialize(data);
    // The controller is added last, when the mesh child that holds its skeleton already exists.
    return arm.addComponent<BaseAnimationControllerSkeleton>();
}

std::string playing(const BaseAnimationControllerSkeleton& c) {
    const anim::TrackEntry* e = c.skeleton()->state()->current(0);
    return e ? e->animationName() : std::string();
}

PlayerController& stillBoy(GameObject& go) {
    go.setTag("Player");
    auto& pc = go.addComponent<PlayerController>();
    pc.setEnabled(false);
    return pc;
}

CoreBoy coreBoy(const CoreBoySpec& spec) {
    CoreBoy b;
    GameObject& p = GameObject::create("Boy");
    b.object = &p;
    // He is made inactive before any component is added. The controller's checks, mask and front
    // skeleton are assigned after addComponent, and it must not wake before they are set.
    p.setActive(false);
    p.setTag("Player");
    p.setLayer(8);
    p.transform().setPosition(spec.at);
    b.body = &p.addComponent<physics::Body2D>();
    b.body->freezeRotation = true;
    b.box = &p.addComponent<physics::BoxCollider2D>();
    b.box->size = {0.6f, 1};
    b.box->material.friction = spec.friction;
    b.pc = &p.addComponent<PlayerController>();
    // Half the box's height of 1 below his origin, which puts the check at his feet.
    b.pc->groundCheck = &child(p, "GroundCheck", {0, -0.5f}).transform();
    // The box reaches 0.3 to each side, so this point lies 0.2 beyond his left edge.
    b.obstacle = &child(p, "ObstacleCheck", {-0.5f, 0}).transform();
    b.pc->obstacleCheck = b.obstacle;
    b.pc->groundMask = spec.groundMask;
    b.front = &skeletonRig(p, "Front", "boy");
    b.pc->animFront = b.front;
    return b;
}

void BoyScene::SetUp() {
    // The base creates the engine that everything below lives in, so it has to run first.
    EngineTest::SetUp();
    // The same Fps turns seconds into frames in runUntil: its default limit of 5 seconds is 450
    // frames.
    Time::setTargetFrameRate(Fps);
    SceneManager::createScene("Character");
    // Spans x from -30 to 30 and y from 0 to 1, so a core boy standing on it has his origin near y
    // = 1.5.
    block("Ground", 0, {0, 0.5f}, {60, 1});
    gm = &GameObject::create("GM").addComponent<GameManager>();
    GameObject& in = GameObject::create("Input");
    joystick = &in.addComponent<Porting::VirtualJoystick>();
    input = &in.addComponent<InputManager>();
    input->joystick = joystick;
    GameObject::create("Cam").addComponent<CamManager>();
}

} // namespace testsupport
