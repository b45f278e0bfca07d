/*
 * Draws a record from a free list for each posting and takes it back when its lease ends, so
 * records and their vector storage are reused. Typed reads return only the exact type held and
 * throw otherwise: an int 1 read as a float is an error, not 1.0.
 */
#include "base/Notification.h"

#include <string>

namespace {

std::string_view KindName(std::size_t variantIndex) {
    // Must stay in the order of value_'s alternatives, whose index selects the name.
    constexpr std::string_view names[] = {"nothing", "an int", "a float", "an object"};
    return names[variantIndex];
}

}  // namespace

std::int32_t NotificationInfo::AsInt() const {
    if (const auto* value = std::get_if<std::int32_t>(&value_)) return *value;
    ThrowWrongType("int");
}

float NotificationInfo::AsFloat() const {
    if (const auto* value = std::get_if<float>(&value_)) return *value;
    ThrowWrongType("float");
}

void NotificationInfo::ThrowWrongType(std::string_view readAs) const {
    throw NotificationInfoTypeError("notification info holds " + std::string(KindName(value_.index())) +
                                    ", read as " + std::string(readAs));
}

NotificationInfo Notification::GetInfo(int index) const {
    if (index < 0 || index >= infoLen()) return {};
    return _infoList[static_cast<std::size_t>(index)];
}

Notification::Lease Notification::CreateNotification(NotificationID id,
                                                     std::initializer_list<NotificationInfo> infos) {
    Lease record = Obtain();
    record->_id = id;
    // Appending relies on Release having emptied the list.
    record->_infoList.insert(record->_infoList.end(), infos.begin(), infos.end());
    return record;
}

Notification::Lease Notification::Obtain() {
    if (_pool.empty()) return Lease(new Notification());
    // Releasing first leaves a null slot, so pop_back destroys no record.
    Lease record(_pool.back().release());
    _pool.pop_back();
    return record;
}

void Notification::Release() {
    _id = NotificationID::NONE;
    _infoList.clear();
    // Every record is made by Obtain on the heap, so the pool may take ownership back.
    _pool.emplace_back(this);
}
