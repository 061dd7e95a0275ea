/*
 * Runs its checks in order and returns the first reason that applies; ".." is refused anywhere,
 * even inside a name such as "a..b".
 */
#include "platform/assets/Address.h"

namespace plat::assets {

std::optional<std::string> AddressProblem(std::string_view address) {
    if (address.empty()) return "empty";
    if (address.find('\0') != std::string_view::npos) return "contains NUL";
    if (address.find('\\') != std::string_view::npos) return "contains a backslash";
    if (address.find("..") != std::string_view::npos) return "contains ..";
    // Also catches drive prefixes such as "C:"; the size test keeps address[1] in range.
    if (address.front() == '/' || (address.size() > 1 && address[1] == ':')) return "absolute";
    return std::nullopt;
}

}  // namespace plat::assets
