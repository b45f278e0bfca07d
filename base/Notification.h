#pragma once
// Notification: the pooled record a posting hands to its listeners, and the info values it carries.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

#include "base/NotificationID.h"
#include "engine/scene/Object.h"
#include "engine/scene/TypeName.h"

// Thrown by a listener that reads an info as another type than the one posted. It ends the delivery
// and reaches the poster.
class NotificationInfoTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// One value of a posting: a 32-bit int, a 32-bit float, a program object, or nothing.
// An object is valid for the delivery only; a listener that keeps it stores an engine::Ref instead.
class NotificationInfo {
public:
    NotificationInfo() = default;
    NotificationInfo(std::int32_t value) : value_(value) {}       // NOLINT: implicit, as Notify's arguments
    NotificationInfo(float value) : value_(value) {}              // NOLINT
    NotificationInfo(engine::Object* object) : value_(object) {}  // NOLINT

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }

    // Each reader throws NotificationInfoTypeError when the info holds another type.
    std::int32_t AsInt() const;
    float AsFloat() const;
    // A posted null object reads as nullptr; an object that is not a T throws.
    template <std::derived_from<engine::Object> T>
    T* AsObject() const {
        auto* const* object = std::get_if<engine::Object*>(&value_);
        if (!object) ThrowWrongType("object");
        if (!*object) return nullptr;
        if (auto* typed = dynamic_cast<T*>(*object)) return typed;
        ThrowWrongType(engine::TypeName<T>());
    }

    friend bool operator==(const NotificationInfo&, const NotificationInfo&) = default;

private:
    [[noreturn]] void ThrowWrongType(std::string_view readAs) const;

    std::variant<std::monostate, std::int32_t, float, engine::Object*> value_;
};

// A record belongs to its listeners for one delivery only: it is then cleared and reused by later
// postings, so a listener copies what it needs and keeps no reference to it.
class Notification {
public:
    // Gives a record back to the pool when dropped, also when a listener throws.
    struct ReturnToPool {
        void operator()(Notification* record) const { record->Release(); }
    };
    using Lease = std::unique_ptr<Notification, ReturnToPool>;

    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    NotificationID id() const { return _id; }
    // The info at index, or an empty info when index is below 0 or not below infoLen().
    NotificationInfo GetInfo(int index) const;
    int infoLen() const { return static_cast<int>(_infoList.size()); }
    std::vector<NotificationInfo> InfoData() const { return _infoList; }

    // Tests only: the number of free records.
    static std::size_t PoolSizeForTests() { return _pool.size(); }

private:
    friend class NotificationCenter;

    Notification() = default;

    // A pooled record set to id and infos, in order; it stays out of the pool while the lease lives.
    static Lease CreateNotification(NotificationID id, std::initializer_list<NotificationInfo> infos = {});
    static Lease Obtain();
    // Clears the record and pushes it onto the pool; only ReturnToPool calls it.
    void Release();

    NotificationID _id = NotificationID::NONE;
    // Cleared, never shrunk, so a warm record appends its infos without allocating.
    std::vector<NotificationInfo> _infoList;

    // Free records, last in first out. Main thread only, like the centre.
    static inline std::vector<std::unique_ptr<Notification>> _pool;
};
