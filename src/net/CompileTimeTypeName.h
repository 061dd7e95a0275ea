#pragma once

#include <string_view>

// The unqualified name of a type, known at compile time ("GachaPlayReq"). Records join the tables of the
// protocol by their names, so declaring a record is all it takes to give it its key and code.
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto begin = signature.find(marker) + marker.size();
    constexpr auto end = signature.find_first_of(";]", begin);
    constexpr std::string_view full = signature.substr(begin, end - begin);
    constexpr auto scope = full.rfind("::");
    return scope == std::string_view::npos ? full : full.substr(scope + 2);
}
