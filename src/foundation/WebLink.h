#pragma once

#include <string_view>

// Opens a web address that came from content or settings in the system browser.
struct WebLink {
    // Only http and https addresses are handed on; any other scheme (or none) is refused with an
    // error line. True when the browser took the address.
    static bool Open(std::string_view url);
    static bool IsWebAddress(std::string_view url);
};
