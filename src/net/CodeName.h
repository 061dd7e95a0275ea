#pragma once

#include <string_view>

// One row of a code table: a code and its name as the log shows it.
template <class E>
struct CodeName {
    E Code;
    std::string_view Name;
};

// The name of a code in its table, or the empty view for a value the table does not hold.
template <class E, class Table>
constexpr std::string_view NameIn(const Table& table, E code) {
    for (const auto& row : table) {
        if (row.Code == code) return row.Name;
    }
    return {};
}
