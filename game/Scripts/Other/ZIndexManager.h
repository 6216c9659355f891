#pragma once
// The boy's sorting order: drives every sorting group under `animations`.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Veskal {

class ZIndexManager : public engine::Component {
    ENGINE_COMPONENT(ZIndexManager, engine::Component)

    int defaultZIndex = 0;
    engine::Ref<engine::GameObject> animations;
    ENGINE_FIELDS(defaultZIndex, animations)

    std::vector<engine::Ref<engine::render::SortingGroup>> sortingGroups;
    int zIndex = 0;

    // Collects the sorting groups (inactive ones too) and applies defaultZIndex.
    void awake() override;
    // Stores the order and gives it to every collected group.
    void ZIndex(int value);
    int ZIndex() const { return zIndex; }
    void Reset() { ZIndex(defaultZIndex); }
};

} // namespace Veskal
