#pragma once
// Weak handles to scene objects and their components.
//
// An ObjectId is a slot index plus a serial. Serials are unique for the whole
// process (never reused, not even across worlds), so a handle whose object has
// been destroyed, or that was taken in another world, reads as null instead of
// pointing at whatever took the slot later. Serial 0 means "no object".

#include <cstddef>
#include <cstdint>

namespace tj {

class SceneObject;

struct ObjectId {
    uint32_t index = 0;
    uint32_t serial = 0;  // 0: none

    explicit operator bool() const { return serial != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// Resolves an id in the current world; null when gone. Defined in World.cpp.
SceneObject* resolveObject(ObjectId id);

// A weak reference to a component of type T (or to a SceneObject itself).
// Components live exactly as long as their object, so the object's id guards
// the pointer.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target);  // defined in SceneObject.h, needs the complete type

    T* get() const { return ptr_ && resolveObject(owner_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool isGone() const { return get() == nullptr; }
    ObjectId owner() const { return owner_; }
    void reset() { owner_ = {}; ptr_ = nullptr; }

    // Same target, whether or not it still exists.
    friend bool operator==(const Weak& a, const Weak& b) { return a.ptr_ == b.ptr_ && a.owner_ == b.owner_; }

private:
    ObjectId owner_;
    T* ptr_ = nullptr;
};

}  // namespace tj
