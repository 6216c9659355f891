#pragma once
// The render system's lists of registered components (renderers, cameras): registration order is
// kept, and adding and removing are constant time, so that unloading a scene of many renderers costs
// as much as loading it. A removal leaves a hole; `compact` closes the holes in one pass.

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <vector>

namespace engine::render {

// An item's place in its list, kept by the item for the list.
struct ListSlot {
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::size_t index = none;
};

// T gives its slot through `ListSlot& listSlot()`. Entries read null for holes and destroyed items.
template <class T>
class RegistrationList {
public:
    // Adds an item once; false when it is listed already.
    bool add(T& item) {
        ListSlot& slot = item.listSlot();
        if (slot.index != ListSlot::none) return false;
        slot.index = entries_.size();
        entries_.emplace_back(&item);
        return true;
    }
    // Takes an item out (nothing when it is not listed).
    void remove(T& item) {
        ListSlot& slot = item.listSlot();
        if (slot.index == ListSlot::none) return;
        ENGINE_ASSERT(slot.index < entries_.size() && entries_[slot.index].get() == &item);
        entries_[slot.index] = Ref<T>();
        slot.index = ListSlot::none;
        ++holes_;
    }
    // Closes the holes, keeping the order; nothing to do (and no entry to read) without a removal.
    void compact() {
        if (holes_ == 0) return;
        holes_ = 0;
        std::size_t kept = 0;
        for (Ref<T>& e : entries_) {
            T* item = e.get();
            if (!item) continue;
            item->listSlot().index = kept;
            entries_[kept++] = e;
        }
        entries_.resize(kept);
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    // Entries, holes included.
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<Ref<T>> entries_;
    std::size_t holes_ = 0; // removals since the last compact
};

} // namespace engine::render
