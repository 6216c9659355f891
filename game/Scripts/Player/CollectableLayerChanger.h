#pragma once
// Puts an item's picture in front of the boy (layer 11) from the moment he reaches for it until he
// has let go of it again, then back behind him (layer 12). Saves nothing.

#include "game/Scripts/ParentClasses/LevelObject.h"

namespace Veskal {

class Collectable;
class ICharacterController;

class CollectableLayerChanger : public LevelObject {
    ENGINE_COMPONENT(CollectableLayerChanger, LevelObject)

    // The item's picture object.
    engine::Ref<engine::GameObject> Visual;
    // The item; its own Collectable unless data names one.
    engine::Ref<Collectable> col;
    bool incontact = false;
    bool wasnready = false;
    ENGINE_FIELDS(Visual, col)

    void awake() override;
    void update() override;
    // The item's pick-up question: moves the picture to the front and lets the pick-up go on.
    bool OnInteract(ICharacterController* character);
};

} // namespace Veskal
