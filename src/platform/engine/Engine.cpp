/*
 * Starts, paces and tears down the one engine of the process, whose state is shared through
 * g_engine. Start resets the core services, chooses the step and the wall clock for the mode,
 * registers the core phases and then the areas, and loads the first scene last. RunRealtime then
 * runs frames on a schedule until a quit request or SIGINT, while virtual mode advances by a fixed
 * step per frame. Stop destroys the objects first and the services they may still use afterwards.
 */
#include "platform/engine/Engine.h"

#include <spdlog/sinks/sink.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <vector>

#include "platform/async/Frames.h"
#include "platform/async/MainThread.h"
#include "platform/async/Workers.h"
#include "platform/base/Error.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/engine/Areas.h"
#include "platform/log/Log.h"
#include "platform/log/LogCapture.h"
#include "platform/random/Random.h"
#include "platform/storage/AppData.h"
#include "platform/storage/SaveStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/SystemClock.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"

namespace plat {
namespace {

using detail::World;

struct EngineState {
    bool running = false;
    EngineConfig config;
    // The sinks added to the log by this run, both those from the config and those made here, so
    // that Stop removes exactly these.
    std::vector<std::shared_ptr<spdlog::sinks::sink>> ownSinks;
    // What the virtual wall clock reads when Time::RealMicros() is zero.
    int64_t epochTicks = 0;
    // Steady clock at the last measured step; used in real-time mode only.
    int64_t lastSteadyMicros = 0;
    std::vector<bool> pauseNotices;
};

EngineState g_engine;
// Set from the signal handler and polled by RunRealtime.
std::atomic<bool> g_interrupted{false};

// Longest step a real-time frame may report, so a stall does not make the game leap forward.
constexpr int64_t kMaxRealStepMicros = 333'333;

int64_t FrameForLog() {
    return Time::FrameCount();
}

void DeliverPauseNotices() {
    // Moved out before the broadcast: a component that queues another notice from its handler
    // would otherwise change the vector being looped over. Such a notice waits for the next Input
    // phase.
    auto notices = std::move(g_engine.pauseNotices);
    g_engine.pauseNotices.clear();
    for (bool paused : notices) World::Get().BroadcastPause(paused);
}

void WireCorePhases() {
    FrameLoop::Register(Phase::Scenes, &SceneManager::RunScenesPhase);
    FrameLoop::Register(Phase::Input, &DeliverPauseNotices);
    FrameLoop::Register(Phase::Start, [] { World::Get().RunStart(); });
    FrameLoop::Register(Phase::MainThreadQueue, [] { MainThread::Drain(); });
    FrameLoop::Register(Phase::Timers, &Timers::RunPhase);
    FrameLoop::Register(Phase::Update, [] { World::Get().RunUpdate(); });
    FrameLoop::Register(Phase::Routines, &detail::Routines::RunPhase);
    FrameLoop::Register(Phase::LateUpdate, [] { World::Get().RunLateUpdate(); });
    FrameLoop::Register(Phase::EndOfFrame, [] {
        World::Get().RunEndOfFrame();
        detail::Frames::DestroyAbandonedOfDeadOwners();
    });
}

void ApplyDeviceSettings(const EngineConfig& config) {
    Device::Reset();
    Application::Reset();
    // An offset beyond 14 hours throws out of Start here, before the engine counts as running.
    Device::SetTimeZone(config.timeZoneMinutes ? TimeZone::Fixed(*config.timeZoneMinutes) : TimeZone::System());
    if (config.mode == EngineMode::Virtual) {
        g_engine.epochTicks = config.epochUtcTicks;
        Device::SetWallClockSource([] { return Engine::WallClockUtcTicks(); });
    } else {
        // The machine's clocks are read in one place, the time area.
        Device::SetWallClockSource(&SystemClock::UtcTicks);
    }
    Random::SetSource(nullptr);
    Random::InitState(config.seed);
    if (!config.appData.empty()) storage::AppData::SetRoot(config.appData);
}

void AttachLogs(const EngineConfig& config) {
    // A reference to the stored list; the config's sinks are copied into it, so the additions
    // below leave the config unchanged.
    auto& sinks = g_engine.ownSinks;
    sinks = config.sinks;
    if (config.consoleLog || config.mode == EngineMode::Realtime) sinks.push_back(log::MakeConsoleSink());
    if (!config.logFile.empty()) sinks.push_back(log::MakeFileSink(config.logFile));
    for (auto& s : sinks) log::AddSink(s);
    log::LogCapture::SetFrameSource(&FrameForLog);
}

void SetStep(const EngineConfig& config) {
    if (config.mode == EngineMode::Virtual) {
        FrameLoop::SetStep(config.stepMicros);
        return;
    }
    // Gives the first frame a starting point; an old or zero reading would make its step hit the
    // upper limit.
    g_engine.lastSteadyMicros = SystemClock::SteadyMicros();
    FrameLoop::SetStepSource([] {
        int64_t now = SystemClock::SteadyMicros();
        // A step of 16,700 passes unchanged and one of 2,000,000 becomes 333,333. The excess is
        // dropped, not carried over, because the next step is measured from now.
        int64_t dt = std::clamp<int64_t>(now - g_engine.lastSteadyMicros, 0, kMaxRealStepMicros);
        g_engine.lastSteadyMicros = now;
        return dt;
    });
}

}  // namespace

void Engine::Start(EngineConfig config) {
    if (g_engine.running) throw InvalidOperationError("The engine is already running");
    g_engine.config = std::move(config);
    // Refers to the stored config, as the parameter has been moved from.
    const auto& c = g_engine.config;
    MainThread::BindCurrentThread();
    Time::Reset();
    FrameLoop::Reset();
    Timers::Clear();
    World::Reset();
    Transform::SetRootRectSize({static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)});
    SetStep(c);
    ApplyDeviceSettings(c);
    AttachLogs(c);
    WireCorePhases();
    for (auto& area : engine::Areas()) area.start(c);
    // Set before the hook and the first scene, so code run by them sees a running engine and
    // cannot start a second one.
    g_engine.running = true;
    if (c.beforeFirstScene) c.beforeFirstScene();
    if (!c.firstScene.empty()) SceneManager::LoadScene(c.firstScene);
}

void Engine::Stop() {
    if (!g_engine.running) return;
    auto& world = World::Get();
    // Components hear of the quit while they are all still alive. Destroying them before the areas
    // stop lets their teardown code still call into those areas.
    world.BroadcastQuit();
    world.DestroyEverything();
    auto& areas = engine::Areas();
    for (auto it = areas.rbegin(); it != areas.rend(); ++it) it->stop();
    Timers::Clear();
    detail::Frames::DestroyAll();
    Workers::Shutdown();
    MainThread::Clear();
    // A second pass, for any frames left behind while the workers finished and the queue was
    // cleared.
    detail::Frames::DestroyAll();
    SceneManager::Reset();
    World::Reset();
    FrameLoop::Reset();
    Time::Reset();
    Time::SetTimeScale(1);
    g_engine.pauseNotices.clear();
    storage::SaveStore::CloseDefault();
    Device::Reset();
    Application::Reset();
    log::LogCapture::SetFrameSource(nullptr);
    // Removed near the end so that messages logged during the teardown still reach them.
    for (auto& s : g_engine.ownSinks) log::RemoveSink(s);
    g_engine.ownSinks.clear();
    g_engine.running = false;
}

bool Engine::IsRunning() {
    return g_engine.running;
}

const EngineConfig& Engine::Config() {
    return g_engine.config;
}

void Engine::RunRealtime() {
    g_interrupted = false;
    auto previous = std::signal(SIGINT, [](int) { g_interrupted = true; });
    int64_t next = SystemClock::SteadyMicros();
    while (g_engine.running && !Application::QuitRequested() && !g_interrupted) {
        FrameLoop::RunFrame();
        // Read again each frame so that a changed rate takes effect; the lower bound of 1 prevents
        // a division by zero. A rate of 60 gives 16,666 microseconds.
        int64_t interval = 1'000'000 / std::max(1, Application::TargetFrameRate());
        int64_t now = SystemClock::SteadyMicros();
        // Stepping from the planned time, not from now, keeps small delays from adding up. After a
        // stall the schedule may lag by one interval at most: with next 100,000, now 200,000 and
        // interval 16,666 it becomes 183,334, so the missed frames are not all run in a burst.
        next = std::max(next + interval, now - interval);
        // Completions posted meanwhile are drained by the next frame, which stays on schedule.
        while (!Application::QuitRequested() && !g_interrupted) {
            int64_t remaining = next - SystemClock::SteadyMicros();
            if (remaining <= 0) break;
            // Waits in slices of at most 50 ms so that a quit request or interrupt is noticed
            // during a long interval.
            MainThread::Sleep(std::chrono::microseconds(std::min<int64_t>(remaining, 50'000)));
        }
    }
    std::signal(SIGINT, previous);
}

void Engine::SetWallClockUtcTicks(int64_t utcTicks) {
    // There are ten ticks in a microsecond. Taking off the time already elapsed makes
    // WallClockUtcTicks, which adds it back, read utcTicks now.
    g_engine.epochTicks = utcTicks - Time::RealMicros() * 10;
}

int64_t Engine::WallClockUtcTicks() {
    return g_engine.epochTicks + Time::RealMicros() * 10;
}

void Engine::QueueApplicationPause(bool paused) {
    g_engine.pauseNotices.push_back(paused);
}

}  // namespace plat
