/*
 * Measures the time of one frame with many components, pending delays and interval timers, so that
 * the two arguments show what the Update calls add. Setup and warm-up frames run before the timed
 * loop, and the subscriptions and delays are released before the engine stops.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/reactive/Reactive.h"
#include "platform/time/FrameLoop.h"

using namespace plat;
using namespace std::chrono_literals;

namespace {

struct Idle : Component {};

struct Ticking : Component {
    int frames = 0;
    void Update() override { ++frames; }
};

// One frame with 10,000 components, 10,000 pending delays and 1,000 interval subscriptions whose
// timers are spread over the period. Arg 0: components without Update; 1: each one updates.
void BM_Frame(benchmark::State& state) {
    EngineConfig config;
    config.stepMicros = 10'000;
    Engine::Start(config);
    for (int i = 0; i < 10'000; ++i) {
        auto go = GameObject::Create("Unit");
        if (state.range(0))
            go->AddComponent<Ticking>();
        else
            go->AddComponent<Idle>();
    }
    std::vector<Task<>> delays;
    delays.reserve(10'000);
    for (int i = 0; i < 10'000; ++i) delays.push_back(Delay(1'000'000'000));
    std::vector<Subscription> intervals;
    int64_t ticks = 0;
    for (int i = 0; i < 1'000; ++i) {
        intervals.push_back(Interval(100ms).Subscribe([&](const int64_t&) { ++ticks; }));
        // A frame after every 100 subscriptions makes ten groups, 10 ms apart, that fill the 100
        // ms period: about 100 timers fall due in each frame.
        if (i % 100 == 99) FrameLoop::RunFrame();
    }
    // 20 frames of 10 ms are two full interval periods, so every timer has been through its cycle
    // before timing starts.
    for (int i = 0; i < 20; ++i) FrameLoop::RunFrame();

    for (auto _ : state) FrameLoop::RunFrame();

    state.counters["ticks/frame"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
    intervals.clear();
    delays.clear();
    Engine::Stop();
}

BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
