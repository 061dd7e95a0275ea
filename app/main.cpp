// vandrelis-client: signs the player in against the configured game server and prints a summary of the
// player state. `vandrelis-client [--server HOST:PORT] [--fast] [--app-data DIR] [--name NAME]
// [--identity-endpoint URL]`.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "net/ServerSettings.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/Launch.h"
#include "platform/async/MainThread.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/FrameLoop.h"
#include "startup/SignInRoad.h"
#include "startup/StartUpScene.h"

namespace {

struct Options {
    ServerSettings Server;
    bool Fast = false;
    std::string AppData = "run-data/client";
    std::string Name = std::string(SignInRoad::kDefaultName);
    std::string IdentityEndpoint;
};

std::optional<ServerSettings> ParseServer(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    int port = 0;
    for (char c : text.substr(colon + 1)) {
        if (c < '0' || c > '9' || port > 65535) return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port <= 0 || port > 65535) return std::nullopt;
    return ServerSettings{std::string(text.substr(0, colon)), port};
}

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--fast") {
            o.Fast = true;
        } else if (arg == "--server" && hasValue) {
            const auto server = ParseServer(argv[++i]);
            if (!server) return std::nullopt;
            o.Server = *server;
        } else if (arg == "--app-data" && hasValue) {
            o.AppData = argv[++i];
        } else if (arg == "--name" && hasValue) {
            o.Name = argv[++i];
        } else if (arg == "--identity-endpoint" && hasValue) {
            o.IdentityEndpoint = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// Virtual time as fast as the frames run: while only other threads' work is pending, wait for its
// completion instead of spinning through frames.
bool RunFast() {
    while (!plat::Application::QuitRequested()) {
        if (plat::ExternalOp::InFlight() > 0 && plat::MainThread::Pending() == 0 &&
            plat::MainThread::WaitForPostOrIdle(std::chrono::seconds(30)) == plat::MainThread::WaitResult::TimedOut) {
            plat::log::Error("vandrelis-client: no answer within 30 s");
            return false;
        }
        plat::FrameLoop::RunFrame();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::fputs(
            "usage: vandrelis-client [--server HOST:PORT] [--fast] [--app-data DIR] [--name NAME] "
            "[--identity-endpoint URL]\n",
            stderr);
        return 2;
    }

    plat::EngineConfig config;
    config.mode = options->Fast ? plat::EngineMode::Virtual : plat::EngineMode::Realtime;
    config.consoleLog = true;
    config.appData = options->AppData;
    config.identityEndpoint = options->IdentityEndpoint;
    ServerSettings::Set(options->Server);
    plat::Engine::Start(config);
    StartUpScene::RegisterContent();
    StartUpScene::Build();

    std::optional<int> status;
    auto job = plat::Launch([&]() -> plat::Task<> {
        auto road = SignInRoad::RunMainJob(options->Name);
        status = co_await road;
        plat::Application::Quit();
    });
    if (options->Fast) {
        RunFast();
    } else {
        plat::Engine::RunRealtime();
    }

    std::fflush(stdout);
    plat::Engine::Stop();
    return job.IsCompleted() && status ? *status : 1;
}
