#include "foundation/WebLink.h"

#include <fmt/format.h>

#include <string>

#include "platform/http/Url.h"
#include "platform/log/Log.h"
#include "platform/web/SystemBrowser.h"

bool WebLink::IsWebAddress(std::string_view url) {
    const std::string scheme = plat::http::SchemeOf(url);
    return (scheme == "http" || scheme == "https") && url.substr(scheme.size() + 1, 2) == "//";
}

bool WebLink::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        // The scheme at most, never the rest of the address, which may hold anything the content carried.
        plat::log::Error(fmt::format("WebLink: refused to open an address that is not http or https (scheme \"{}\")",
                                     plat::http::SchemeOf(url)));
        return false;
    }
    return plat::SystemBrowser::Open(url);
}
