/*
 * Splits http and https addresses into their parts and resolves redirect locations against a base.
 * ParseUrl sets the rules, and whatever ResolveLocation returns has passed through it, so a
 * redirect target meets the same checks as a first address. A refusal is an empty optional.
 */
#include "platform/http/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace plat::http {
namespace {

bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Covers spaces, control characters and the backslash. A line break in the target would cut the
// request line short, and some parsers read a backslash as a slash.
bool HasUnsafeChars(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '\\';
    });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Checks characters, not meaning: a bracketed IPv6 literal needs something between its brackets
// but may still be malformed.
bool ValidHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    }
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
}

// The part before the first '/', '?' or '#'.
size_t AuthorityEnd(std::string_view rest) {
    size_t end = rest.find_first_of("/?#");
    return end == std::string_view::npos ? rest.size() : end;
}

// Fragments are for the client alone and are not sent to a server.
std::string StripFragment(std::string_view target) {
    auto hash = target.find('#');
    return std::string(target.substr(0, hash));
}

// RFC 3986 dot-segment removal on the path part of a target.
std::string RemoveDotSegments(const std::string& target) {
    // The query is set aside so that dots in it survive: "/a/b/../c?x=../y" becomes "/a/c?x=../y".
    auto query = target.find('?');
    std::string path = target.substr(0, query);
    std::string rest = query == std::string::npos ? "" : target.substr(query);
    std::vector<std::string> out;
    // Skips the leading slash, which the target must have.
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        auto segment = path.substr(start, end - start);
        bool last = end == path.size();
        // A ".." at the root has nothing to drop. As the last segment it leaves an empty one,
        // which keeps the closing slash: "/a/b/.." becomes "/a/".
        if (segment == "..") {
            if (!out.empty()) out.pop_back();
            if (last) out.emplace_back();
        } else if (segment == ".") {
            if (last) out.emplace_back();
        } else {
            out.push_back(std::move(segment));
        }
        start = end + 1;
    }
    std::string joined;
    for (const auto& s : out) joined += "/" + s;
    return (joined.empty() ? "/" : joined) + rest;
}

}  // namespace

std::string Url::Origin() const {
    return scheme + "://" + host + ":" + std::to_string(port);
}

// Leaves out the query, as it may carry keys or tokens; the path is kept.
std::string Url::ForLog() const {
    auto query = target.find('?');
    return scheme + "://" + host + ":" + std::to_string(port) + target.substr(0, query);
}

// Empty when the text before the first colon is no scheme, as in "a/b:c", which ResolveLocation
// then treats as relative.
std::string SchemeOf(std::string_view text) {
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    auto scheme = text.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return {};
    if (!std::all_of(scheme.begin(), scheme.end(), IsSchemeChar)) return {};
    return Lower(scheme);
}

std::optional<Url> ParseUrl(std::string_view text) {
    if (text.empty() || HasUnsafeChars(text)) return std::nullopt;
    Url url;
    url.scheme = SchemeOf(text);
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
    // Lowercasing kept the scheme's length, so it still measures the original text; the 1 is the
    // colon.
    auto rest = text.substr(url.scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return std::nullopt;
    rest.remove_prefix(2);
    size_t end = AuthorityEnd(rest);
    auto authority = rest.substr(0, end);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    size_t bracket = authority.rfind(']');
    size_t colon = authority.rfind(':');
    // Only a colon after the bracket starts a port: "[::1]:8080" splits into "[::1]" and 8080,
    // while "[::1]" stays whole.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (!ValidHost(host)) return std::nullopt;
    url.host = Lower(host);
    url.port = url.scheme == "https" ? 443 : 80;
    if (!port.empty()) {
        int value = 0;
        auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (ec != std::errc() || ptr != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
        url.port = value;
    }
    url.target = StripFragment(rest.substr(end));
    if (url.target.empty() || url.target.front() != '/') url.target.insert(0, "/");
    return url;
}

bool IsAllowedUrl(std::string_view text) {
    return ParseUrl(text).has_value();
}

std::optional<Url> ResolveLocation(const Url& base, std::string_view location) {
    if (location.empty() || HasUnsafeChars(location)) return std::nullopt;
    // Must come before the test for a single slash, which would take the host for a path.
    if (location.substr(0, 2) == "//") return ParseUrl(base.scheme + ":" + std::string(location));
    if (!SchemeOf(location).empty()) return ParseUrl(location);
    Url next = base;
    if (location.front() == '/') {
        next.target = StripFragment(location);
    } else if (location.front() == '?') {
        // Keeps the path and replaces the query: "?y=2" on "/a/b?x=1" gives "/a/b?y=2".
        next.target = base.target.substr(0, base.target.find('?')) + StripFragment(location);
    } else {
        // The query goes first, since a slash in it would pass for the last one of the path. "c"
        // on "/a/b?x=1" gives "/a/c".
        auto path = base.target.substr(0, base.target.find('?'));
        next.target = path.substr(0, path.rfind('/') + 1) + StripFragment(location);
    }
    next.target = RemoveDotSegments(next.target);
    return ParseUrl(next.Origin() + next.target);
}

}  // namespace plat::http
