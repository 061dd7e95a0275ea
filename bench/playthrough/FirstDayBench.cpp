// A new player's first day as `scripts/run --fast` plays it: the tutorials, then the road to home and the
// first area quest, on the virtual clock. The demo server and its content host run in a child process made
// before any thread starts, so the figures are the client's alone.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/LinkSettings.h"
#include "net/ProtocolID.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"
#include "startup/MainRoad.h"
#include "startup/NoticeFirstViewPopup.h"
#include "startup/StartUpScene.h"
#include "tools/test-server/ContentHost.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string content;
};

// The child serves until it is killed; the parent reads the port and the content address from a pipe.
Server StartServer(const fs::path& state) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        NewPlayer::LoadTables("assets/master");
        ContentHost content("assets");
        DemoServer server(0, state, "1.0.0");
        server.PlayTutorials(true);
        const std::string line = std::to_string(server.Port()) + " " + content.BaseUrl() + "\n";
        if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
        close(fds[1]);
        for (;;) pause();
    }
    close(fds[1]);
    char buffer[256] = {};
    const auto n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    Server s{pid, 0, {}};
    if (n <= 0) return s;
    const std::string text(buffer, static_cast<std::size_t>(n));
    s.port = std::stoi(text.substr(0, text.find(' ')));
    s.content = text.substr(text.find(' ') + 1, text.find('\n') - text.find(' ') - 1);
    return s;
}

std::int64_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

// The heap in use: what the client holds, without the code and the libraries' pages that RSS counts.
std::int64_t HeapBytes() {
    const auto info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

std::int64_t heapPeak = 0;

std::int64_t MasterDataBytes() {
    std::int64_t bytes = 0;
    for (const auto& entry : fs::directory_iterator("assets/master"))
        if (entry.is_regular_file()) bytes += static_cast<std::int64_t>(entry.file_size());
    return bytes;
}

// Wall time since the start that was not the client's: the loop blocked on another thread's completion
// (a server reply), and the heap samples taken here (mallinfo2 walks the whole heap).
double notClientSeconds = 0;

// In a battle the heap is sampled more rarely (and at its start and end): a walk of the whole heap would
// also cool the caches the battle's next frames run in.
bool inBattle = false;

void SampleHeap() {
    const auto sampled = Clock::now();
    heapPeak = std::max(heapPeak, HeapBytes());
    notClientSeconds += std::chrono::duration<double>(Clock::now() - sampled).count();
}

// The executable's fast loop: frames as fast as they run, waiting only on other threads' completions.
bool RunScript(const std::string& file) {
    auto script = plat::InputScript::LoadFile(file);
    if (!script) return false;
    MainRoad::Register(true);
    plat::Input::SetScript(std::move(*script));
    plat::SceneManager::LoadScene("Logo");
    while (!plat::Input::ScriptQuitDue()) {
        if (plat::ExternalOp::InFlight() > 0 && plat::MainThread::Pending() == 0) {
            const auto blocked = Clock::now();
            if (plat::MainThread::WaitForPostOrIdle(std::chrono::seconds(30)) == plat::MainThread::WaitResult::TimedOut)
                return false;
            notClientSeconds += std::chrono::duration<double>(Clock::now() - blocked).count();
        }
        plat::FrameLoop::RunFrame();
        if (plat::Time::FrameCount() % (inBattle ? 128 : 16) == 0) SampleHeap();
    }
    return MainRoad::Reached();
}

void BM_FirstDay(benchmark::State& state) {
    const auto folder = fs::temp_directory_path() / ("vandrelis-first-day-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const auto server = StartServer(folder / "server");
    if (server.port == 0) {
        state.SkipWithError("the demo server did not start");
        return;
    }
    ServerSettings::Set({"127.0.0.1", server.port});
    LinkSettings links = LinkSettings::Current();
    links.TermsUrl = server.content + "/pages/terms.html";
    links.PrivacyPolicyUrl = server.content + "/pages/privacy.html";
    links.CopyrightUrl = server.content + "/pages/copyright.html";
    LinkSettings::Set(links);
    NoticeFirstViewPopup::NewsHost = server.content;

    plat::EngineConfig config;
    config.mode = plat::EngineMode::Virtual;
    config.appData = folder / "client";
    config.remoteContentUrl = server.content;
    config.beforeFirstScene = [] {
        StartUpScene::RegisterContent();
        StartUpScene::Build();
    };

    // The battles from their scene loads to their quest ends, on both clocks, less the time that was not the
    // client's (a server reply waited for, when no frame runs; the heap samples).
    Clock::time_point battleWall{};
    std::int64_t battleGame = 0;
    double battleNotClientAt = 0, battleWallSeconds = 0, battleGameSeconds = 0, battleNotClientSeconds = 0;
    bool ok = true;
    std::int64_t peakAtHome = 0, heapAtHome = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        plat::Engine::Start(config);
        const auto loads = plat::SceneManager::SceneLoaded().Add([&](plat::Scene scene, plat::LoadSceneMode) {
            if (scene.Name() != "Battle") return;
            SampleHeap();
            inBattle = true;
            battleWall = Clock::now();
            battleGame = plat::Time::GameMicros();
            battleNotClientAt = notClientSeconds;
        });
        // Up to the outcome: the quest end's round trip is the server's time, not the battle's.
        const auto ends = Service::Sent().Add([&](ProtocolID call) {
            if (call != ProtocolID::MainQuestEnd && call != ProtocolID::DailyQuestEnd) return;
            SampleHeap();
            inBattle = false;
            const double blocked = notClientSeconds - battleNotClientAt;
            battleNotClientSeconds += blocked;
            battleWallSeconds += std::chrono::duration<double>(Clock::now() - battleWall).count() - blocked;
            battleGameSeconds += static_cast<double>(plat::Time::GameMicros() - battleGame) / 1e6;
        });
        ok = RunScript("assets/play/tutorial-walk.json") && RunScript("tools/main-road.json");
        peakAtHome = PeakResidentBytes();
        heapAtHome = HeapBytes();
        plat::SceneManager::SceneLoaded().Remove(loads);
        Service::Sent().Remove(ends);
        plat::Engine::Stop();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    kill(server.pid, SIGKILL);
    waitpid(server.pid, nullptr, 0);
    fs::remove_all(folder);
    if (!ok) {
        state.SkipWithError("the first day did not reach home at its end");
        return;
    }
    const auto master = MasterDataBytes();
    state.counters["rss_peak_MB"] = static_cast<double>(peakAtHome) / 1e6;
    state.counters["heap_peak_MB"] = static_cast<double>(heapPeak) / 1e6;
    state.counters["heap_home_MB"] = static_cast<double>(heapAtHome) / 1e6;
    state.counters["master_MB"] = static_cast<double>(master) / 1e6;
    state.counters["peak_limit_MB"] = (3.0 * static_cast<double>(master) + 30e6) / 1e6;
    state.counters["battle_game_s"] = battleGameSeconds;
    state.counters["battle_not_client_ms"] = battleNotClientSeconds * 1e3;
    state.counters["battle_game/wall"] = battleWallSeconds > 0 ? battleGameSeconds / battleWallSeconds : 0;
}

BENCHMARK(BM_FirstDay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
