/*
 * Ties each Ref weakly to its target's shared alive_ cell, so clearing that one cell empties them
 * all, and reports copies to the active NodeCopier.
 */
#include "engine/scene/Ref.h"

#include "engine/scene/NodeCopier.h"

namespace engine {

RefBase::RefBase(const Object* target) {
    PointAt(target);
}

RefBase::RefBase(const RefBase& other) : target_(other.target_) {
    if (auto* copier = NodeCopier::Active()) copier->Record(*this, other.Raw());
}

RefBase& RefBase::operator=(const RefBase& other) {
    target_ = other.target_;
    if (auto* copier = NodeCopier::Active()) copier->Record(*this, other.Raw());
    return *this;
}

RefBase::~RefBase() {
    // The copier keeps raw pointers to recorded Refs, so a dying one must withdraw.
    if (auto* copier = NodeCopier::Active()) copier->Forget(*this);
}

void RefBase::PointAt(const Object* target) {
    if (target)
        target_ = target->alive_;
    else
        target_.reset();
}

}  // namespace engine
