#pragma once
// TableRecord<Record, Key>: the shared dictionary of one content table, read lazily from its asset.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/RecordTable.h"
#include "content/TableCells.h"
#include "content/TableReader.h"
#include "engine/io/Resources.h"

namespace Data {

template <class Record>
using FieldSlot = std::variant<std::int32_t Record::*, float Record::*, std::string Record::*,
                               std::vector<std::int32_t> Record::*, std::vector<float> Record::*,
                               std::vector<std::string> Record::*>;

template <class Member>
struct MemberTypeOf;
template <class Type, class Record>
struct MemberTypeOf<Type Record::*> {
    using type = Type;
};

// A record field and the column that fills it: the column of exactly this name.
template <class Record>
struct Field {
    std::string_view name;
    FieldSlot<Record> slot;
};

// A record class derives from TableRecord<Record, Key>, has a field `id` of type Key (the key of the table)
// and declares
//     static constexpr std::string_view asset = "Config/...";
//     static const std::array<Field<Record>, N> fields;  // defined constexpr after the class
// Main thread only; records are never changed after loading.
template <class Record, class Key>
class TableRecord {
public:
    // The record with this id, or nullptr. Reads the table first while it is empty.
    static const Record* Load(const Key& id) {
        LoadAll();
        return Storage().Find(id);
    }
    // Reads the table if it is empty; a table that stays empty (missing or headless asset) is read again
    // on the next call.
    static void LoadAll() {
        if (Storage().empty()) Reload();
    }
    // Empties the table and reads its asset again; a later row with an id already read replaces it.
    // Records held from before are gone.
    static void Reload();
    static const RecordTable<Key, Record>& items() { return Storage(); }

    // Tests only: forget the records, so the next Load reads the asset.
    static void ResetForTests() { Storage().clear(); }

private:
    static RecordTable<Key, Record>& Storage() {
        static RecordTable<Key, Record> table;
        return table;
    }
};

template <class Record, class Key>
void TableRecord<Record, Key>::Reload() {
    RecordTable<Key, Record>& table = Storage();
    table.clear();
    const TableText text = ReadTable(engine::Resources::LoadText(Record::asset).value_or(""), Record::asset);

    const auto placeOf = [&text](std::size_t column, int line) {
        const std::string_view type = column < text.types.size() ? std::string_view(text.types[column]) : "";
        return CellPlace{Record::asset, line, text.columns[column], type};
    };

    // Each column's field, or nullptr for a column that fills none.
    std::vector<const Field<Record>*> columnFields(text.columns.size(), nullptr);
    for (std::size_t column = 0; column < text.columns.size(); ++column) {
        for (const Field<Record>& field : Record::fields) {
            if (field.name != text.columns[column]) continue;
            const ListElement element = std::visit(
                [](auto member) { return ElementOfField<typename MemberTypeOf<decltype(member)>::type>(); },
                field.slot);
            if (ColumnFits(element, placeOf(column, 0))) columnFields[column] = &field;
            break;
        }
    }

    for (const TableRow& row : text.rows) {
        Record record;
        for (std::size_t column = 0; column < columnFields.size() && column < row.cells.size(); ++column) {
            const Field<Record>* field = columnFields[column];
            if (!field) continue;
            const CellPlace place = placeOf(column, row.line);
            std::visit([&](auto member) { AssignCell(record.*member, row.cells[column], place); },
                       field->slot);
        }
        table.Put(std::move(record));
    }
}

}  // namespace Data
