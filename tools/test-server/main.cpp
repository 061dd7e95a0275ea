// The demo run's game server: `vandrelis-test-server [--port N] [--port-file FILE] [--state DIR]
// [--master DIR] [--client-version V] [--content DIR] [--content-url-file FILE] [--new-accounts KIND] [--days-ahead
// N]`. With --content it also publishes that content folder over HTTP and writes the base address to the URL file. New
// accounts start as a real server starts them (no progress flag, stage 1 open and not cleared, level-1 starters);
// --new-accounts past-prologue or at-home is a shortcut for tests (the prologue done, the first area's first two stages
// cleared, level-20 starters; at-home also every tutorial of the home start done).
// --days-ahead runs the server clock N days after the wall clock, so a later run can be another server day
// (a login bonus, fresh daily missions, a day's training). Serves until SIGINT or SIGTERM.
#include <fmt/format.h>
#include <semaphore.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "ContentHost.h"
#include "DemoServer.h"
#include "NewPlayer.h"

namespace {

sem_t stopRequested;

extern "C" void OnStopSignal(int) {
    sem_post(&stopRequested);  // async-signal-safe
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string portFile;
    std::string state = "run-data/server";
    std::string master = "assets/master";
    std::string clientVersion = "1.0.0";
    std::string content;
    std::string contentUrlFile;
    AccountStart newAccounts = AccountStart::AsReal;
    bool usage = false;
    int daysAhead = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--port-file" && hasValue) {
            portFile = argv[++i];
        } else if (arg == "--state" && hasValue) {
            state = argv[++i];
        } else if (arg == "--master" && hasValue) {
            master = argv[++i];
        } else if (arg == "--client-version" && hasValue) {
            clientVersion = argv[++i];
        } else if (arg == "--content" && hasValue) {
            content = argv[++i];
        } else if (arg == "--new-accounts" && hasValue) {
            const std::string_view kind = argv[++i];
            if (kind == "real") {
                newAccounts = AccountStart::AsReal;
            } else if (kind == "past-prologue") {
                newAccounts = AccountStart::PastPrologue;
            } else if (kind == "at-home") {
                newAccounts = AccountStart::AtHome;
            } else {
                usage = true;
            }
        } else if (arg == "--days-ahead" && hasValue) {
            daysAhead = std::atoi(argv[++i]);
        } else if (arg == "--content-url-file" && hasValue) {
            contentUrlFile = argv[++i];
        } else {
            usage = true;
        }
        if (usage) {
            fmt::print(stderr,
                       "usage: vandrelis-test-server [--port N] [--port-file FILE] [--state DIR] "
                       "[--master DIR] [--client-version V] [--content DIR] [--content-url-file FILE] "
                       "[--new-accounts real|past-prologue|at-home] [--days-ahead N]\n");
            return 2;
        }
    }

    // Whichever thread takes the signal, the main thread wakes and the server stops in order.
    sem_init(&stopRequested, 0, 0);
    struct sigaction onStop {};
    onStop.sa_handler = OnStopSignal;
    sigaction(SIGINT, &onStop, nullptr);
    sigaction(SIGTERM, &onStop, nullptr);

    try {
        NewPlayer::LoadTables(master);
        std::unique_ptr<ContentHost> contentHost;
        if (!content.empty()) {
            contentHost = std::make_unique<ContentHost>(content);
            if (!contentUrlFile.empty()) ReplaceFileText(contentUrlFile, contentHost->BaseUrl() + "\n");
            fmt::print("test-server: content on {}\n", contentHost->BaseUrl());
        }
        DemoServer server(port, state, clientVersion);
        server.StartAccounts(newAccounts);
        if (daysAhead != 0) server.SetClock([daysAhead] { return plat::DateTime::UtcNow().AddDays(daysAhead); });
        // Whole or not at all: the run script reads the file as soon as it is not empty.
        if (!portFile.empty()) ReplaceFileText(portFile, fmt::format("{}\n", server.Port()));
        fmt::print("test-server: listening on 127.0.0.1:{}\n", server.Port());
        std::fflush(stdout);
        while (sem_wait(&stopRequested) == -1 && errno == EINTR) {
        }
    } catch (const std::exception& e) {
        fmt::print(stderr, "test-server: {}\n", e.what());
        return 1;
    }
    return 0;
}
