#pragma once

#include <string_view>

namespace plat::format {

// The culture-aware order of names, as the phone sorts them (not the byte order): punctuation and
// symbols before digits, digits before letters, letters without regard to case first and lower case
// before upper case on a tie; digits compare one by one ("10" before "9"). Characters beyond ASCII
// follow the letters in code-point order. Negative, zero or positive, as a before, equal to or after b.
int CultureCompare(std::string_view a, std::string_view b);

}  // namespace plat::format
