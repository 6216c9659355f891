/*
 * One use of the barrel runs in stages, with pc marking it as taken. InteractWith claims the boy
 * and sends him walking, Arrived poses him and starts TakeHold, and TakeHold sets inContact, which
 * lets update steer him. SetFree can end the use at any of these stages, because Release undoes
 * the walk, the hold and the contact together.
 */
#include "game/world/Barrel.h"

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body2D.h"
#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"
#include "game/Scripts/Animation/SkeletonTrack.h"
#include "game/Scripts/Managers/GameManager.h"
#include "game/Scripts/Managers/InputManager.h"
#include "game/Scripts/Player/PlayerController.h"
#include "game/world/RailFollower.h"
#include "game/world/RollingSound.h"

namespace Veskal {

ENGINE_REGISTER(Barrel)

namespace {

constexpr const char* PushPose = "push_nolamp";
constexpr const char* PullPose = "pull_nolamp";

// Subscribes to or leaves the game manager's forced-return event once the manager has one.
template <class Manager>
void Listen(Manager& gm, Barrel& barrel, bool listen) {
    // The test depends on the template parameter, so with a manager type that has no onTPBack this
    // still compiles and does nothing.
    if constexpr (requires { gm.onTPBack.add(&barrel, &Barrel::OnTPBack); }) {
        if (listen)
            gm.onTPBack.add(&barrel, &Barrel::OnTPBack);
        else
            gm.onTPBack.remove(&barrel, &Barrel::OnTPBack);
    }
}

// The sign of y tells the time layers apart: 0 and above is the present, below it the past.
bool InPresent(const engine::Transform& t) { return t.position().y >= 0; }

} // namespace

void Barrel::ShowPose(BaseAnimationControllerSkeleton& front, const std::string& pose, bool keepTime) {
    engine::anim::SkeletonAnimation* skel = front.skeleton();
    engine::anim::AnimationState* state = skel ? skel->state() : nullptr;
    if (!state) return;
    const engine::anim::TrackEntry* shown = state->current(0);
    // Leaving a pose that already shows untouched lets its loop run on. A different pose takes
    // over the track time: push at 0.4 s becomes pull at 0.4 s.
    if (keepTime && shown && shown->animationName() == pose) return;
    SkeletonTrack::Start(state, pose, true, keepTime && shown ? shown->trackTime() : 0);
    front.currentState = pose;
    front.nextState.clear();
}

void Barrel::awake() {
    if (!rf) rf = getComponent<RailFollower>();
    if (!rb) rb = getComponent<engine::physics::Body2D>();
    soundEvent.setOwner(*this);
}

void Barrel::InteractWith(ICharacterController* charController) {
    if (!init) {
        if (engine::physics::Body2D* body = rb.get())
            soundEvent.Init(transform(), *body);
        else
            soundEvent.Init(transform());
        init = true;
    }
    PlayerController* boy = dynamic_cast<PlayerController*>(charController);
    // A set pc means the barrel is in use, perhaps with the boy still walking, so a second call
    // must not start another walk.
    if (!boy || pc) return;
    engine::Transform* margin = leftMargin.get();
    // The margin is checked before anything is claimed, so a failure leaves the boy and the barrel
    // as they were.
    if (!margin) {
        engine::Log::warning("[Barrel] '" + name() + "' has no margin to push from; the boy is not taken.");
        return;
    }
    pc = boy;
    boy->SlaveShadow(true);
    boy->SetSlave(nullptr);
    if (GameManager* gm = boy->gameManager.get()) gm->SetLampState(false);
    ready = false;
    if (GameManager* gm = boy->gameManager.get()) Listen(*gm, *this, true);
    engine::Ref<Barrel> self = this;
    boy->moveTo(margin->position(), [self] {
        if (Barrel* b = self.get()) b->Arrived();
    });
}

void Barrel::Arrived() {
    PlayerController* boy = pc.get();
    if (!boy) return;
    if (engine::GameObject* v = visual.get()) v->setLayer(11);
    boy->SetDir(Direction::Right);
    if (BaseAnimationControllerSkeleton* front = boy->animFront.get()) {
        ShowPose(*front, PushPose, false);
        front->UpdateAnim();
    }
    boy->SetSlave(leftMargin.get());
    hold_ = startRoutine(TakeHold());
}

engine::Routine Barrel::TakeHold() {
    // inContact is still false during this wait, so the stick moves nothing yet.
    co_await engine::wait::seconds(0.2);
    PlayerController* boy = pc.get();
    if (!boy) co_return;
    if (InPresent(boy->transform()) == InPresent(transform())) {
        left = true;
        inContact = true;
        co_return;
    }
    // He cannot push what lies in the other time layer: he lets go rather than stay held at the margin.
    hold_ = {};
    // With the handle already cleared, Release does not stop this routine while it is still
    // running.
    SetFree();
}

void Barrel::update() {
    if (inContact) Push();
}

void Barrel::Push() {
    PlayerController* boy = pc.get();
    if (!boy) {
        SetFree();
        return;
    }
    Steer(*boy, rf.get(), left, lasttimepush);
    if (engine::physics::Body2D* body = rb.get()) RollingSound::Follow(soundEvent, body->velocity().x);
    // Letting go comes last in the frame, as it empties pc and ends the contact.
    if (InputManager* input = boy->inputManager.get(); input && input->isInteracting) SetFree();
}

void Barrel::Steer(PlayerController& boy, RailFollower* rail, bool left, bool& lasttimepush) {
    boy.SetDir(left ? Direction::Right : Direction::Left);
    InputManager* input = boy.inputManager.get();
    BaseAnimationControllerSkeleton* front = boy.animFront.get();
    auto goes = [input](Direction d) { return input && (input->Goes(d) || input->Runs(d)); };
    auto run = [front](bool moved) {
        if (front) front->SetSpeed(moved ? 1 : 0);
    };
    if (goes(Direction::Right)) {
        // Going right is a push when left is true and a pull when it is false. The pose changes
        // only when the last movement was of the other kind.
        if (lasttimepush != left) {
            if (front) ShowPose(*front, left ? PushPose : PullPose, true);
            lasttimepush = left;
        }
        // The rail's answer decides whether the pose plays or freezes; without a rail it plays.
        run(!rail || rail->Forward());
    } else if (goes(Direction::Left)) {
        if (lasttimepush == left) {
            if (front) ShowPose(*front, left ? PullPose : PushPose, true);
            lasttimepush = !left;
        }
        run(!rail || rail->Backward());
    } else {
        // At rest the last pose stays up, frozen at speed 0, so moving the same way again resumes
        // it.
        if (front) ShowPose(*front, lasttimepush ? PushPose : PullPose, true);
        run(false);
        if (rail) rail->Stop();
    }
}

void Barrel::SetFree() {
    PlayerController* boy = pc.get();
    // Release empties pc, so a second call, such as a forced return after an interact press, stops
    // here and starts no second ReadyAgain.
    if (!boy) return;
    Release(*boy);
    if (engine::GameObject* v = visual.get()) v->setLayer(12);
    if (RailFollower* rail = rf.get()) rail->Stop();
    soundEvent.Stop();
    startRoutine(ReadyAgain());
}

void Barrel::Release(PlayerController& boy) {
    boy.moveTo({}, nullptr);
    boy.SetFree();
    inContact = false;
    // Without this a boy let go during the 0.2 s wait would leave a routine running, which could
    // act on the next hold.
    if (hold_) stopRoutine(hold_);
    hold_ = {};
    // The manager is reached through the boy, and listening ends here so that each new use adds
    // just one subscription.
    if (GameManager* gm = boy.gameManager.get()) Listen(*gm, *this, false);
    pc = nullptr;
}

void Barrel::OnTPBack() { SetFree(); }

engine::Routine Barrel::ReadyAgain() {
    co_await engine::wait::seconds(1);
    ready = true;
}

// Release is called directly, not SetFree, because a barrel being destroyed needs the boy handed
// back but no ReadyAgain routine.
void Barrel::onDestroy() {
    if (PlayerController* boy = pc.get()) Release(*boy);
}

} // namespace Veskal
