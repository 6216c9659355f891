/*
 * Takes its values once at start; later changes to scale or layer don't show in Scale() and
 * Layer().
 */
#include "game/Scripts/Other/ScaleZone.h"

ENGINE_REGISTER(ScaleZone)

void ScaleZone::start() {
    scale_ = scale;
    layer_ = layer;
}
