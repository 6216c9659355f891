/*
 * Sends one state name to each of a train's three skeletons, through a single helper that both
 * bound calls share.
 */
#include "game/world/TrainAnimationControll.h"

#include "game/Scripts/Animation/BaseAnimationControllerSkeleton.h"

namespace Veskal {

ENGINE_REGISTER(TrainAnimationControll)
ENGINE_METHODS(TrainAnimationControll, Ride, Stop)

void TrainAnimationControll::Ride() { Set("ride", "ride2", "ride3"); }

void TrainAnimationControll::Stop() { Set("stop", "stop2", "stop3"); }

void TrainAnimationControll::Set(const char* first, const char* second, const char* third) {
    // A reference that resolves to null is skipped, so the other skeletons still switch.
    if (BaseAnimationControllerSkeleton* t = train1.get()) t->SetState(first);
    if (BaseAnimationControllerSkeleton* t = train2.get()) t->SetState(second);
    if (BaseAnimationControllerSkeleton* t = train3.get()) t->SetState(third);
}

} // namespace Veskal
