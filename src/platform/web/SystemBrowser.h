#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The system's open-address call: web pages, store pages ("market:") and new mails ("mailto:").
// Every accepted address is recorded; on a desktop (real-time mode with DISPLAY or WAYLAND_DISPLAY)
// it is also handed to xdg-open, without a shell. Main thread only.
struct SystemBrowser {
    // False, with a warning, for any scheme but http, https, mailto and market, a malformed http
    // address, or white space and control characters.
    static bool Open(std::string_view url);
    static const std::vector<std::string>& Opened();

    // The engine's settings: whether addresses go to the desktop too (they are printed then, without
    // their query, which may carry the player's details).
    static void Configure(bool desktop);
    static void Reset();
};

// "mailto:<to>?subject=<subject>&body=<body>", the texts percent-encoded as UTF-8 (a line feed is %0A).
std::string BuildMailto(std::string_view to, std::string_view subject, std::string_view body);

}  // namespace plat
