/*
 * Checks an address, records it and, in desktop mode with a display, starts xdg-open on it. Open
 * runs these steps in that order, so a refused address is neither recorded nor launched. The
 * record and the desktop setting share one static state, which Configure and Reset replace as a
 * whole.
 */
#include "platform/web/SystemBrowser.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/format/Text.h"
#include "platform/http/Url.h"
#include "platform/log/Log.h"

extern char** environ;

namespace plat {
namespace {

struct BrowserState {
    std::vector<std::string> opened;
    bool desktop = false;
};

BrowserState& S() {
    static BrowserState state;
    return state;
}

bool HasUnsafeChars(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, UTF-8 bytes such as 0xE3 would be negative and count as control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Accepted(std::string_view url, const std::string& scheme) {
    if (HasUnsafeChars(url)) return false;
    if (scheme == "http" || scheme == "https") return http::IsAllowedUrl(url);
    // Something must follow the colon: "mailto:" has 7 characters, which is 6 + 1, and is refused,
    // while "mailto:a" passes.
    return (scheme == "mailto" || scheme == "market") && url.size() > scheme.size() + 1;
}

bool HasDesktop() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        auto colon = dirs.find(':');
        auto dir = dirs.substr(0, colon);
        auto candidate = std::filesystem::path(dir) / program;
        // Empty PATH entries, which shells take as the current directory, are skipped.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return {};
}

// Runs xdg-open detached (a child that exits at once leaves a grandchild to init), with the
// address as a plain argument. Only async-signal-safe calls follow the fork.
void Launch(const std::string& url) {
    // The search allocates memory, so it has to be done before the fork.
    auto program = FindOnPath("xdg-open");
    if (program.empty()) return;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            execve(argv[0], argv, environ);
            // Reached only when execve fails. _exit skips the exit handlers and stdio flushing,
            // which would otherwise repeat the parent's buffered output.
            _exit(127);
        }
        _exit(0);
    }
    // The child exits at once, so this wait is short; it reaps the child and leaves no zombie.
    if (child > 0) waitpid(child, nullptr, 0);
}

}  // namespace

bool SystemBrowser::Open(std::string_view url) {
    auto scheme = http::SchemeOf(url);
    if (!Accepted(url, scheme)) {
        log::Warning("SystemBrowser: refused an address with scheme \"" + scheme + "\"");
        return false;
    }
    auto& s = S();
    s.opened.emplace_back(url);
    if (s.desktop) {
        // Without a '?', find gives npos and substr keeps the whole address.
        auto shown = url.substr(0, url.find('?'));
        std::fputs(fmt::format("Opening {}\n", shown).c_str(), stdout);
        std::fflush(stdout);
        if (HasDesktop()) Launch(std::string(url));
    }
    // True means accepted and recorded, even if no browser was started.
    return true;
}

const std::vector<std::string>& SystemBrowser::Opened() {
    return S().opened;
}

void SystemBrowser::Configure(bool desktop) {
    // Must come first, because Reset also sets desktop back to false.
    Reset();
    S().desktop = desktop;
}

void SystemBrowser::Reset() {
    S() = BrowserState{};
}

std::string BuildMailto(std::string_view to, std::string_view subject, std::string_view body) {
    return "mailto:" + std::string(to) + "?subject=" + format::PercentEncode(subject) +
           "&body=" + format::PercentEncode(body);
}

}  // namespace plat
