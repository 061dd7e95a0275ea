// vandrelis-client: signs the player in against the configured game server and prints a summary of the
// player state. `vandrelis-client [--server HOST:PORT] [--fast] [--app-data DIR] [--name NAME]
// [--identity-endpoint URL]`.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "PlayerSummary.h"
#include "SignInRoad.h"
#include "foundation/Loading.h"
#include "foundation/TapEffectManager.h"
#include "net/Connecting.h"
#include "net/GameService.h"
#include "net/ServerSettings.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/Launch.h"
#include "platform/async/MainThread.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/FrameLoop.h"
#include "startup/AuthErrorPopup.h"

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

// The connection's objects as the start-up scene holds them, the canvas the title's popups go under and
// the popup of a rejected sign-in.
void MakeStartUpObjects() {
    plat::GameObject::Create("Canvas");
    AuthErrorPopup::Register();
    plat::Instantiate(GameService::Prefab());
    plat::Instantiate(Connecting::Prefab());
    plat::Instantiate(TapEffectManager::Prefab());
    plat::Instantiate(Loading::Prefab());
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
    MakeStartUpObjects();

    std::optional<SignInRoad::End> end;
    auto job = plat::Launch([&]() -> plat::Task<> {
        try {
            auto road = SignInRoad::Run(options->Name);
            end = co_await road;
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("vandrelis-client: the sign-in stopped: {}", e.what()));
        }
        // The popup's one button, pressed: the only way on from a rejected sign-in.
        if (end == SignInRoad::End::Rejected) {
            if (auto popup = plat::FindObjectOfType<AuthErrorPopup>()) popup->Restart();
        }
        plat::Application::Quit();
    });
    if (options->Fast) {
        RunFast();
    } else {
        plat::Engine::RunRealtime();
    }

    int status = 1;
    if (end == SignInRoad::End::SignedIn) {
        std::fputs(PlayerSummary().c_str(), stdout);
        status = 0;
    } else if (end) {
        std::fputs(fmt::format("Not signed in: {}.\n", SignInRoad::Describe(*end)).c_str(), stdout);
        if (*end == SignInRoad::End::Rejected) std::fputs("The saved sign-in was deleted; run again to register.\n", stdout);
    }
    std::fflush(stdout);
    plat::Engine::Stop();
    return job.IsCompleted() ? status : 1;
}
