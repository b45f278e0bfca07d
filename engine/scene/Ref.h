#pragma once
// Ref<T>: a checked weak reference to a node or a component.

#include <memory>

#include "engine/scene/Object.h"

namespace engine {

// The untyped part of Ref. Copies made while a node tree is being copied register themselves with
// that copy, which then points them at the copied objects (see NodeCopier.h).
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* target);
    RefBase(const RefBase& other);
    RefBase& operator=(const RefBase& other);
    ~RefBase();

    // The target, or nullptr when it was never set, or has been destroyed.
    Object* Raw() const {
        auto alive = target_.lock();
        return alive ? *alive : nullptr;
    }
    void Reset() { target_.reset(); }

    friend bool operator==(const RefBase& a, const RefBase& b) { return a.Raw() == b.Raw(); }

private:
    friend class NodeCopier;
    void PointAt(const Object* target);

    std::weak_ptr<Object*> target_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* target) : RefBase(target) {}  // NOLINT: implicit, so a Ref reads like a pointer

    T* Get() const { return static_cast<T*>(Raw()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Raw() != nullptr; }
};

}  // namespace engine
