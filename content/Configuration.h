#pragma once
// Data::Configuration: one row of the configuration table: a named constant of the game, as text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/TableRecord.h"

namespace Data {

struct Configuration : TableRecord<Configuration, std::string> {
    std::string id;    // the constant's name
    std::string str;   // its value; readers parse it themselves
    std::string desc;  // for people; no code reads it

    // The constant's value as a decimal integer, or nullopt after an error naming the key when the
    // table has no such row or its value is not an integer.
    static std::optional<std::int32_t> IntValue(const std::string& id);

    static constexpr std::string_view asset = "Config/configuration";
    static const std::array<Field<Configuration>, 3> fields;
};

inline constexpr std::array<Field<Configuration>, 3> Configuration::fields = {{
    {"id", &Configuration::id},
    {"str", &Configuration::str},
    {"desc", &Configuration::desc},
}};

}  // namespace Data
