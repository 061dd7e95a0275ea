/*
 * Measures the time and heap allocations of one frame under a steady battle-like load. The
 * benchmark builds actors, tweens, delays and subscriptions once, runs warm-up frames, then times
 * nothing but FrameLoop::RunFrame. The Waiter coroutines share two globals with it: g_running
 * keeps them looping and g_waits counts the waits they finish. Everything is created after
 * Engine::Start, and the tasks, subscriptions and tweens are dropped before Engine::Stop.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/reactive/Reactive.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tweens.h"

using namespace plat;
using namespace std::chrono_literals;

namespace {

struct Part : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

struct Gauge : Component {
    float value = 0;
};

// Must be true before a Waiter first tests it, or that coroutine ends without a single wait.
bool g_running = false;
int64_t g_waits = 0;

// Kept as a coroutine of its own so that each wait also pays for a nested task, not just for the
// delay.
Task<> ShortWait() {
    co_await Delay(20);
}

// A battle routine that waits a little every frame: a coroutine, its task and one game-time delay.
Task<> Waiter() {
    while (g_running) {
        co_await ShortWait();
        ++g_waits;
    }
}

// One battle frame at 30 frames per second: 36 actors of 4 updating parts under a field, 300 running
// tweens, 5,000 pending long waits and 100 interval subscriptions spread over their period. Arg: the
// short waits made and completed per frame.
void BM_BattleFrame(benchmark::State& state) {
    EngineConfig config;
    config.stepMicros = 33'333;
    Engine::Start(config);
    auto field = GameObject::Create("Field");
    auto units = GameObject::Create("Units", field->GetTransform());
    std::vector<Ref<Transform>> parts;
    for (int a = 0; a < 36; ++a) {
        auto actor = GameObject::Create("Actor" + std::to_string(a), units->GetTransform());
        auto body = GameObject::Create("Body", actor->GetTransform());
        for (int p = 0; p < 4; ++p) {
            auto part = GameObject::Create("Part" + std::to_string(p), body->GetTransform());
            part->AddComponent<Part>();
            parts.push_back(part->GetTransform());
        }
    }
    std::vector<Tween> tweens;
    for (auto& t : parts) tweens.push_back(Tweens::LocalMove(t, Vector3{0, 8, 0}, 0.8f).SetLoops(-1, LoopType::Yoyo));
    auto hud = GameObject::Create("Hud");
    // The parts give 36 * 4 = 144 tweens, so this loop adds 156 gauges to reach 300.
    while (tweens.size() < 300) {
        auto gauge = GameObject::Create("Gauge", hud->GetTransform())->AddComponent<Gauge>();
        tweens.push_back(
            Tweens::To([gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1.0f, 1.5f)
                .SetLoops(-1, LoopType::Yoyo));
    }
    std::vector<Task<>> longWaits;
    longWaits.reserve(5'000);
    for (int i = 0; i < 5'000; ++i) longWaits.push_back(Delay(1'000'000'000));
    std::vector<Subscription> intervals;
    int64_t ticks = 0;
    for (int i = 0; i < 100; ++i) {
        intervals.push_back(Interval(1s).Subscribe([&](const int64_t&) { ++ticks; }));
        // A frame after each fourth subscription gives 25 groups of 4 with different start times.
        // At 33.333 ms a frame they spread over about 833 ms of the 1 s period, so the ticks don't
        // all land in one frame.
        if (i % 4 == 3) FrameLoop::RunFrame();
    }
    g_running = true;
    g_waits = 0;
    std::vector<Task<>> waiters;
    for (int i = 0; i < state.range(0); ++i) waiters.push_back(Waiter());
    // Past the first growth of every queue and pool.
    for (int i = 0; i < 60; ++i) FrameLoop::RunFrame();

    // Both counts restart after the warm-up, so the per-frame averages cover the timed frames
    // alone.
    ticks = 0;
    g_waits = 0;
    // The counter covers the whole process and keeps growing, so the timed frames' share is the
    // difference of two readings.
    int64_t allocations = AllocationCount();
    for (auto _ : state) FrameLoop::RunFrame();
    allocations = AllocationCount() - allocations;

    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["waits/frame"] =
        benchmark::Counter(static_cast<double>(g_waits), benchmark::Counter::kAvgIterations);
    state.counters["ticks/frame"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    // A Waiter sees the flag only when its current wait resumes it, hence the extra frames before
    // the tasks are dropped.
    g_running = false;
    for (int i = 0; i < 2; ++i) FrameLoop::RunFrame();
    waiters.clear();
    // The handlers hold a reference to ticks, which is declared after intervals and so would be
    // destroyed before it at scope exit.
    intervals.clear();
    longWaits.clear();
    tweens.clear();
    Engine::Stop();
}

BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
