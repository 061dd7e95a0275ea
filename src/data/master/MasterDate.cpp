/*
 * Reads a table's date-time text in two steps, shape first and calendar second; Require builds on
 * Parse and turns an absent result into an exception.
 */
#include "data/master/MasterDate.h"

#include <fmt/format.h>

#include "data/master/MasterError.h"

std::optional<plat::DateTime> MasterDate::Parse(std::string_view text) {
    // Equal lengths let one index walk both texts; "2024/1/05 00:00:00" has 18 characters, not 19,
    // and stops here.
    if (text.size() != Format.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const char f = Format[i];
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // Separators must match exactly; each letter of the format stands for one ASCII digit.
        if ((f == '/' || f == ' ' || f == ':') ? text[i] != f : !digit) return std::nullopt;
    }
    // The shape is fixed above; the platform parser checks the calendar (month 13, February 30).
    plat::DateTime value;
    if (!plat::DateTime::TryParse(text, value)) return std::nullopt;
    return value;
}

plat::DateTime MasterDate::Require(std::string_view text, std::string_view table, std::string_view keyName, int key,
                                   std::string_view field) {
    if (auto value = Parse(text)) return *value;
    throw MasterDataError(
        fmt::format("Master table \"{}\" {} {} field \"{}\": \"{}\" is not a date-time of the form {}", table, keyName,
                    key, field, text, Format));
}
