/*
 * Copies one order number to the sorting groups found under `animations` at awake; groups added
 * afterwards are not reached until awake runs again.
 */
#include "game/Scripts/Other/ZIndexManager.h"

namespace Veskal {

ENGINE_REGISTER(ZIndexManager)

void ZIndexManager::awake() {
    sortingGroups.clear();
    if (animations)
        for (engine::render::SortingGroup* g :
             animations->getComponentsInChildren<engine::render::SortingGroup>(true))
            sortingGroups.emplace_back(g);
    Reset();
}

void ZIndexManager::ZIndex(int value) {
    zIndex = value;
    for (auto& g : sortingGroups)
        if (g) g->sortingOrder = value;
}

} // namespace Veskal
