#pragma once
// The zones a sensor on the boy stands in, in order of entering, and the choice among them: the
// zone of the highest layer, the first entered winning ties; a zone of a negative layer is never
// chosen. The scale zones and the footstep zones both work this way.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <vector>

namespace Veskal {

template <class Zone>
class ZoneList {
public:
    // Adds the zone on the entering collider's object, once.
    void Enter(engine::physics::Collider2D& other) {
        Zone* z = other.gameObject().getComponent<Zone>();
        if (!z || Contains(z)) return;
        zones_.emplace_back(z);
    }
    // Removes the zone on the leaving collider's object.
    void Exit(engine::physics::Collider2D& other) {
        Zone* z = other.gameObject().getComponent<Zone>();
        if (!z) return;
        std::erase_if(zones_, [z](const engine::Ref<Zone>& r) { return r.get() == z; });
    }
    // The chosen zone, or null (no zone, or only negative layers). Destroyed zones are passed over.
    const Zone* Chosen() const {
        const Zone* best = nullptr;
        for (const engine::Ref<Zone>& r : zones_) {
            const Zone* z = r.get();
            if (!z || z->Layer() < 0) continue;
            if (!best || z->Layer() > best->Layer()) best = z;
        }
        return best;
    }
    std::size_t size() const { return zones_.size(); }

private:
    bool Contains(const Zone* z) const {
        return std::any_of(zones_.begin(), zones_.end(),
                           [z](const engine::Ref<Zone>& r) { return r.get() == z; });
    }
    std::vector<engine::Ref<Zone>> zones_;
};

} // namespace Veskal
