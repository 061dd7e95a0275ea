#pragma once

#include <optional>
#include <string_view>

#include "platform/device/DateTime.h"

// The one date-time format of table texts (gacha periods, daily category windows):
// "yyyy/MM/dd HH:mm:ss", local time, nothing around it.
class MasterDate {
  public:
    static constexpr std::string_view Format = "yyyy/MM/dd HH:mm:ss";

    // Absent for any other shape or for a field out of range.
    static std::optional<plat::DateTime> Parse(std::string_view text);
    // As Parse; a text that is not a date-time throws MasterDataError naming the table, the row
    // (by its key field and value) and the field.
    static plat::DateTime Require(std::string_view text, std::string_view table, std::string_view keyName, int key,
                                  std::string_view field);
};
