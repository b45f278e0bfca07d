#pragma once
// RecordTable<Key, Record>: the records of one content table by id, kept in the order of the table.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Data {

// Lookups go by `id`; walking the table gives the records in the order of their first row. Pointers
// and references to records stay valid until the table is cleared.
template <class Key, class Record>
class RecordTable {
public:
    using const_iterator = typename std::vector<Record>::const_iterator;

    // Nullptr when no record has this id.
    const Record* Find(const Key& id) const {
        const auto found = index_.find(id);
        return found == index_.end() ? nullptr : &records_[found->second];
    }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const_iterator begin() const { return records_.begin(); }
    const_iterator end() const { return records_.end(); }

    // A record whose id is already present replaces the earlier one in its place.
    void Put(Record record) {
        const auto [slot, added] = index_.try_emplace(record.id, records_.size());
        if (added) {
            records_.push_back(std::move(record));
        } else {
            records_[slot->second] = std::move(record);
        }
    }
    void clear() {
        records_.clear();
        index_.clear();
    }

private:
    std::vector<Record> records_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace Data
