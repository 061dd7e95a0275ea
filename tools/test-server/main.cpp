// The demo run's game server: `vandrelis-test-server [--port N] [--port-file FILE] [--state DIR]
// [--master DIR] [--client-version V] [--content DIR] [--content-url-file FILE] [--tutorials] [--days-ahead N]`. With
// --content it also publishes that content folder over HTTP and writes the base address to the URL file.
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
    bool tutorials = false;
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
        } else if (arg == "--tutorials") {
            tutorials = true;
        } else if (arg == "--days-ahead" && hasValue) {
            daysAhead = std::atoi(argv[++i]);
        } else if (arg == "--content-url-file" && hasValue) {
            contentUrlFile = argv[++i];
        } else {
            fmt::print(stderr,
                       "usage: vandrelis-test-server [--port N] [--port-file FILE] [--state DIR] "
                       "[--master DIR] [--client-version V] [--content DIR] [--content-url-file FILE] [--tutorials] "
                       "[--days-ahead N]\n");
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
        server.PlayTutorials(tutorials);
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
