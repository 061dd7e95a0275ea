#include "foundation/WebLink.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/log/Log.h"
#include "platform/web/SystemBrowser.h"

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// What the refusal line shows of the address: its scheme at most, never the rest, which may hold
// anything the content carried.
std::string SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon > 16) return "";
    std::string scheme(url.substr(0, colon));
    bool plain = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
    return plain ? scheme : "";
}

}  // namespace

bool WebLink::IsWebAddress(std::string_view url) {
    return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://");
}

bool WebLink::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        plat::log::Error(fmt::format("WebLink: refused to open an address that is not http or https (scheme \"{}\")",
                                     SchemeOf(url)));
        return false;
    }
    return plat::SystemBrowser::Open(url);
}
