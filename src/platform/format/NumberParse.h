#pragma once

#include <cstdint>
#include <string_view>

#include "platform/format/FormatError.h"

// Locale-independent number parsing. White space around the number and a leading sign are allowed;
// group separators, decimals in integers and values out of range are refused.
namespace plat::format {

int32_t ParseInt32(std::string_view text);  // throws FormatError
bool TryParseInt32(std::string_view text, int32_t& result);
int64_t ParseInt64(std::string_view text);  // throws FormatError
bool TryParseInt64(std::string_view text, int64_t& result);

// Digits with an optional '.' and exponent ("1.5", ".5", "2e3"), or "NaN", "Infinity", "-Infinity".
float ParseFloat(std::string_view text);  // throws FormatError
bool TryParseFloat(std::string_view text, float& result);

}  // namespace plat::format
