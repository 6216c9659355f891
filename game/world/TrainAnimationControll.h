#pragma once
// Switches the three skeletons of a train between riding and stopped; the level binds both calls.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace Veskal {

class BaseAnimationControllerSkeleton;

class TrainAnimationControll : public engine::Component {
    ENGINE_COMPONENT(TrainAnimationControll, engine::Component)

    engine::Ref<BaseAnimationControllerSkeleton> train1;
    engine::Ref<BaseAnimationControllerSkeleton> train2;
    engine::Ref<BaseAnimationControllerSkeleton> train3;
    ENGINE_FIELDS(train1, train2, train3)

    // Loops "ride", "ride2" and "ride3" on the three trains.
    void Ride();
    // Loops "stop", "stop2" and "stop3".
    void Stop();

private:
    void Set(const char* first, const char* second, const char* third);
};

} // namespace Veskal
