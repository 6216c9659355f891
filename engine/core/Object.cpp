/*
 * An object takes a table slot in its constructor and gives it back in its destructor; its id
 * pairs the slot's index with the generation the slot had at that moment. Ending the object raises
 * the generation, so resolve answers null for the old id even after the slot has a new occupant.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

// The engine's object table. Slot 0 stays empty so that index 0 means null.
struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<std::uint32_t> freeList;
    std::size_t live = 0;

    ObjectId add(Object* o) {
        ENGINE_ASSERT_MAIN_THREAD();
        std::uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = o;
        ++live;
        return {index, slots[index].generation};
    }

    void invalidate(ObjectId id) {
        ENGINE_ASSERT_MAIN_THREAD();
        Slot& s = slots[id.index];
        // Destruction after Object::invalidate comes through here a second time; the generation
        // has moved on by then, so live drops once per object.
        if (s.generation != id.generation || !s.object) return;
        s.object = nullptr;
        ++s.generation;
        --live;
    }

    void release(ObjectId id) {
        invalidate(id);
        // Only destruction frees the index: an invalidated object whose memory remains still holds
        // its slot.
        freeList.push_back(id.index);
    }
};

ObjectTable& table() {
    static ObjectTable t;
    return t;
}

} // namespace

Object::Object() : id_(table().add(this)) {}

Object::~Object() { table().release(id_); }

void Object::invalidate() {
    if (!alive_) return;
    alive_ = false;
    table().invalidate(id_);
}

Object* Object::resolve(ObjectId id) {
    ENGINE_ASSERT_MAIN_THREAD();
    const ObjectTable& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

} // namespace engine
