#pragma once
// Identity of engine-owned objects and the generation-checked handle that refers to them.

#include <cstdint>
#include <type_traits>

namespace engine {

// Index and generation of an object in the object table; zero is the null id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    constexpr bool isNull() const { return index == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref can point at: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The id under which Refs find this object.
    ObjectId objectId() const { return id_; }
    // A number unique among live objects (the table index).
    int instanceId() const { return static_cast<int>(id_.index); }
    // False once the object has been destroyed (its Refs read null).
    bool alive() const { return alive_; }

    // The live object with this id, or null; constant time.
    static Object* resolve(ObjectId id);
    // How many objects are alive; for tests and benchmarks.
    static std::size_t liveCount();

protected:
    // Makes every Ref to this object read null; the memory stays until the engine frees it.
    void invalidate();

private:
    ObjectId id_;
    bool alive_ = true;
};

// A reference kept beyond a call: reads as null once its target is destroyed.
// T may be an Object type or an interface implemented by Object types.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* p) : id_(idOf(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    // The target, or null when unset or destroyed.
    T* get() const {
        Object* o = Object::resolve(id_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    void reset() { id_ = {}; }
    ObjectId id() const { return id_; }
    static Ref fromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

private:
    static ObjectId idOf(T* p) {
        if (!p) return {};
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<Object*>(p)->objectId();
        else {
            auto* o = dynamic_cast<Object*>(p);
            return o ? o->objectId() : ObjectId{};
        }
    }

    ObjectId id_;
};

} // namespace engine
