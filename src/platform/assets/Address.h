#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::assets {

// Addresses and resource paths are built from downloaded text, so they are checked before use:
// the reason an address is refused ("empty", "contains ..", "absolute", "contains a backslash",
// "contains NUL"), or nothing when it may be used.
std::optional<std::string> AddressProblem(std::string_view address);

}  // namespace plat::assets
