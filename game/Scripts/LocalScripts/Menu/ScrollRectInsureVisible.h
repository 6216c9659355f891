#pragma once
// Keeps the entry that the keys select in a scroll view in sight: an entry below the visible area is
// brought up to its bottom edge, one at or above its top down to the top edge. The view's pivot is its
// top edge and the content hangs from that edge, so both measure from the top.

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Veskal {

class ScrollRectInsureVisible : public engine::Component {
    ENGINE_COMPONENT(ScrollRectInsureVisible, engine::Component)

    engine::Ref<engine::ui::RectTransform> scrollRectTransform;
    engine::Ref<engine::ui::RectTransform> contentPanel;
    engine::Ref<engine::ui::RectTransform> selectedRectTransform;
    // The entry handled last: it is not moved to again until another has been selected.
    engine::Ref<engine::GameObject> lastSelected;
    engine::Ref<engine::ui::ScrollRect> rect;
    ENGINE_FIELDS(scrollRectTransform, contentPanel, rect)

    void update() override;
};

} // namespace Veskal
