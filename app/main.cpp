// vandrelis-client: starts at the logo, walks the title's road against the configured game server
// (taps and the typed name from the input script) and prints the road and a summary of the player state.
// `vandrelis-client [--help] [--server HOST:PORT] [--fast] [--app-data DIR] [--name NAME] [--identity-endpoint URL]
// [--input FILE] [--content URL] [--assets DIR] [--pages URL] [--news URL] [--trace-json FILE]`. --name replaces
// the name the script types; --pages is the base address of the legal pages, --news the host of the home
// screen's notices; --trace-json writes the road trace as JSON lines too. With an input script the run goes
// on at home until the script's quit entry, then prints the player summary; a script that ends without its quit
// ends the run too. --max-seconds and --max-real-seconds end a run that lasts longer on the game's clock (virtual
// with --fast) or the wall clock. Exit codes: 0 the road reached home and the script (if any) was played to its
// quit with no step dropped, 1 the road stopped before home, 3 the script was not played, 4 a limit or a
// missing answer ended the run, 2 bad arguments or an unreadable script, 5 a failure nothing handled.
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/LinkSettings.h"
#include "net/ServerSettings.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/SystemClock.h"
#include "platform/time/Time.h"
#include "startup/MainRoad.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/RoadTrace.h"
#include "startup/StartUpScene.h"

namespace {

struct Options {
    ServerSettings Server;
    bool Fast = false;
    std::string AppData = "run-data/client";
    std::optional<std::string> Name;
    std::string IdentityEndpoint;
    std::string Input;
    std::string Content;
    std::string Assets = "assets";
    std::string Pages;
    std::string News;
    std::string TraceJson;
    bool Help = false;
    double MaxSeconds = 0;  // 0: no limit
    double MaxRealSeconds = 0;
};

// A positive number of seconds.
bool ParseSeconds(std::string_view text, double& seconds) {
    try {
        std::size_t used = 0;
        seconds = std::stod(std::string(text), &used);
        return used == text.size() && seconds > 0;
    } catch (const std::exception&) {
        return false;
    }
}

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
        if (arg == "--help") {
            o.Help = true;
        } else if (arg == "--fast") {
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
        } else if (arg == "--input" && hasValue) {
            o.Input = argv[++i];
        } else if (arg == "--content" && hasValue) {
            o.Content = argv[++i];
        } else if (arg == "--assets" && hasValue) {
            o.Assets = argv[++i];
        } else if (arg == "--pages" && hasValue) {
            o.Pages = argv[++i];
        } else if (arg == "--news" && hasValue) {
            o.News = argv[++i];
        } else if (arg == "--trace-json" && hasValue) {
            o.TraceJson = argv[++i];
        } else if (arg == "--max-seconds" && hasValue) {
            if (!ParseSeconds(argv[++i], o.MaxSeconds)) return std::nullopt;
        } else if (arg == "--max-real-seconds" && hasValue) {
            if (!ParseSeconds(argv[++i], o.MaxRealSeconds)) return std::nullopt;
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

// A failure that nothing below handled ends the run with a log line and exit code 5, never an abort.
int main(int argc, char** argv) try {
    const auto options = Parse(argc, argv);
    if (!options || options->Help) {
        // Asked for, the usage is the answer; after a wrong option it is the error.
        std::fputs(
            "usage: vandrelis-client [--help] [--server HOST:PORT] [--fast] [--app-data DIR] [--name NAME] "
            "[--identity-endpoint URL] [--input FILE] [--content URL] [--assets DIR] [--pages URL] "
            "[--news URL] [--trace-json FILE] [--max-seconds S] [--max-real-seconds S]\n",
            options ? stdout : stderr);
        return options ? 0 : 2;
    }
    std::optional<plat::InputScript> script;
    if (!options->Input.empty()) {
        std::string why;
        script = plat::InputScript::LoadFile(options->Input, &why);
        if (!script) {
            std::fprintf(stderr, "vandrelis-client: the input script %s is refused: %s\n", options->Input.c_str(),
                         why.c_str());
            return 2;
        }
        if (options->Name) script->ReplaceTypedText(*options->Name);
    }
    if (!options->Pages.empty()) {
        LinkSettings links = LinkSettings::Current();
        links.TermsUrl = options->Pages + "/pages/terms.html";
        links.PrivacyPolicyUrl = options->Pages + "/pages/privacy.html";
        links.CopyrightUrl = options->Pages + "/pages/copyright.html";
        LinkSettings::Set(std::move(links));
    }
    if (!options->News.empty()) NoticeFirstViewPopup::NewsHost = options->News;

    plat::EngineConfig config;
    config.mode = options->Fast ? plat::EngineMode::Virtual : plat::EngineMode::Realtime;
    config.consoleLog = true;
    config.appData = options->AppData;
    config.identityEndpoint = options->IdentityEndpoint;
    // Remote content replaces the shipped folder; without it the shipped folder is the content.
    if (options->Content.empty()) config.contentDirectory = options->Assets;
    config.remoteContentUrl = options->Content;
    config.firstScene = "Logo";
    config.beforeFirstScene = [&] {
        StartUpScene::RegisterContent();
        MainRoad::Register(script.has_value());
        StartUpScene::Build();
        RoadTrace::Begin(options->TraceJson);
    };
    ServerSettings::Set(options->Server);
    plat::Engine::Start(config);
    // A script ends the run at its quit entry, or once its last entry has gone without one.
    if (script) {
        plat::Input::SetScript(std::move(*script));
        plat::FrameLoop::Register(plat::Phase::Input, [] {
            const auto* s = plat::Input::Script();
            if (s && (s->QuitDue() || s->Finished()) && !plat::Application::QuitRequested()) plat::Application::Quit();
        });
    }
    bool overLimit = false;
    if (options->MaxSeconds > 0 || options->MaxRealSeconds > 0) {
        const auto startMicros = plat::SystemClock::SteadyMicros();
        plat::FrameLoop::Register(plat::Phase::Input, [&overLimit, &options, startMicros] {
            const double game = static_cast<double>(plat::Time::RealMicros()) / 1e6;
            const double real = static_cast<double>(plat::SystemClock::SteadyMicros() - startMicros) / 1e6;
            const bool over = (options->MaxSeconds > 0 && game > options->MaxSeconds) ||
                              (options->MaxRealSeconds > 0 && real > options->MaxRealSeconds);
            if (!over || plat::Application::QuitRequested()) return;
            overLimit = true;
            std::fprintf(stdout, "Run limit: ended after %.0f s on the game's clock, %.0f s of real time\n", game,
                         real);
            plat::Application::Quit();
        });
    }

    bool answered = true;
    if (options->Fast) {
        answered = RunFast();
    } else {
        plat::Engine::RunRealtime();
    }
    const auto* played = plat::Input::Script();
    const bool scriptPlayed = !played || played->Played();
    if (played) std::fprintf(stdout, "%s\n", played->Outcome().c_str());
    MainRoad::PrintSummary();
    const bool reached = MainRoad::Reached();
    if (!reached) std::fputs("Not signed in: the road stopped before the home scene.\n", stdout);
    std::fflush(stdout);
    plat::Engine::Stop();
    if (!reached) return 1;
    if (overLimit || !answered) return 4;
    return scriptPlayed ? 0 : 3;
} catch (const std::exception& e) {
    plat::log::Error(std::string("vandrelis-client: stopped by an unhandled failure: ") + e.what());
    std::fflush(stdout);
    return 5;
} catch (...) {
    plat::log::Error("vandrelis-client: stopped by an unhandled failure");
    std::fflush(stdout);
    return 5;
}
