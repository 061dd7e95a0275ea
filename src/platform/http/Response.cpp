/*
 * Looks up a header by scanning the list in order; the view returned points into that list and
 * must not outlive it.
 */
#include "platform/http/Response.h"

#include <algorithm>
#include <cctype>

namespace plat::http {

std::string_view HeaderValue(const Headers& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        // Equal lengths keep std::equal within name.
        if (key.size() != name.size()) continue;
        bool same = std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        if (same) return value;
    }
    return {};
}

}  // namespace plat::http
