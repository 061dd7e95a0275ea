#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::http {

// An absolute http or https address, split the way a request needs it.
struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // a name, an IPv4 address, or an IPv6 address in brackets
    int port = 0;        // the scheme's default when the address names none
    std::string target;  // path and query, at least "/"; the fragment is dropped

    // "scheme://host:port", what a connection is opened to.
    std::string Origin() const;
    // The address without its query, for diagnostics: queries may carry keys.
    std::string ForLog() const;
};

// Only http and https addresses with a host are accepted: no other scheme, no user name in the
// authority, no white space or control characters.
std::optional<Url> ParseUrl(std::string_view text);
bool IsAllowedUrl(std::string_view text);

// The scheme of an address, lower case ("javascript" for "JavaScript:alert(1)"), or "" when it has none.
std::string SchemeOf(std::string_view text);

// Where a redirect's Location leads from base: absolute, scheme-relative, absolute-path or relative.
// Nothing when the result is not an allowed address.
std::optional<Url> ResolveLocation(const Url& base, std::string_view location);

}  // namespace plat::http
