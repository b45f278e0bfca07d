#pragma once
// Identity of everything that lives in a scene (nodes and components), and the weak handle to it.

#include <memory>

namespace engine {

class RefBase;

// An Object can be destroyed while others still point at it, so nobody stores a raw pointer to one:
// they hold a Ref, which reads as empty from the moment destruction is requested.
class Object {
public:
    Object() = default;
    // A copy is a new object: it never shares the original's identity.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    // True once destruction has been requested; the memory may still be around until the end of the frame.
    bool IsDestroyed() const { return *alive_ == nullptr; }

protected:
    void MarkDestroyed() { *alive_ = nullptr; }

private:
    friend class RefBase;
    std::shared_ptr<Object*> alive_ = std::make_shared<Object*>(this);
};

}  // namespace engine
