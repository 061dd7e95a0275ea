#include "platform/reactive/Reactive.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/log/Unhandled.h"
#include "platform/time/Timers.h"

namespace plat {
namespace {

// Each step has a place of its own, so the phase runs it where it lies while others are added; a step
// removed during the phase (itself included) is only marked, and goes when the phase is over.
struct PerFrame {
    Reactive::Id id;
    std::function<void()> step;
    bool removed = false;
};

struct PerFrameState {
    std::vector<std::unique_ptr<PerFrame>> steps;
    Reactive::Id nextId = 0;
    bool holes = false;
    bool running = false;
};

PerFrameState g_perFrame;

// One subscription's timer; ticks stay on the grid start + k * period.
struct Ticker : std::enable_shared_from_this<Ticker> {
    TimeBase base;
    int64_t start;
    int64_t period;
    bool repeat;
    detail::SinkPtr<int64_t> sink;
    int64_t count = 0;
    TimerId timer = 0;
    bool disposed = false;

    void Arm(int64_t due) {
        timer =
            Timers::At(base, due, TimerTarget{shared_from_this(), [](void* t) { static_cast<Ticker*>(t)->Fire(); }});
    }
    void Fire() {
        if (disposed) return;
        int64_t now = Time::Micros(base);
        if (repeat) Arm(start + ((now - start) / period + 1) * period);
        try {
            sink->Next(count++);
            if (!repeat) sink->Completed();
        } catch (...) {
            log::Unhandled(repeat ? "Interval.OnNext" : "Timer.OnNext", std::current_exception());
        }
    }
    void Dispose() {
        disposed = true;
        Timers::Cancel(timer);
    }
};

Observable<int64_t> Ticks(std::chrono::microseconds interval, TimeBase base, bool repeat) {
    int64_t period = std::max<int64_t>(interval.count(), 1);
    return Observable<int64_t>([period, base, repeat](detail::SinkPtr<int64_t> sink) {
        auto t = std::make_shared<Ticker>();
        t->base = base;
        t->start = Time::Micros(base);
        t->period = period;
        t->repeat = repeat;
        t->sink = std::move(sink);
        t->Arm(t->start + period);
        return Subscription([t] { t->Dispose(); });
    });
}

}  // namespace

Observable<int64_t> Interval(std::chrono::microseconds period, TimeBase base) {
    return Ticks(period, base, true);
}

Observable<int64_t> Timer(std::chrono::microseconds due, TimeBase base) {
    return Ticks(due, base, false);
}

Observable<int64_t> EveryUpdate() {
    return Observable<int64_t>([](detail::SinkPtr<int64_t> sink) {
        auto id = Reactive::AddPerFrame([sink] { sink->Next(Time::FrameCount()); });
        return Subscription([id] { Reactive::RemovePerFrame(id); });
    });
}

Reactive::Id Reactive::AddPerFrame(std::function<void()> step) {
    g_perFrame.steps.push_back(std::make_unique<PerFrame>(PerFrame{++g_perFrame.nextId, std::move(step)}));
    return g_perFrame.nextId;
}

void Reactive::RemovePerFrame(Id id) {
    std::function<void()> gone;
    for (auto& s : g_perFrame.steps)
        if (s->id == id && !s->removed) {
            s->removed = true;
            g_perFrame.holes = true;
            if (!g_perFrame.running) gone = std::move(s->step);
        }
    // Last: dropping the step may remove or add others.
}

void Reactive::RunUpdatePhase() {
    auto& g = g_perFrame;
    g.running = true;
    const size_t n = g.steps.size();
    for (size_t i = 0; i < n; ++i) {
        PerFrame& s = *g.steps[i];
        if (s.removed) continue;
        try {
            s.step();
        } catch (...) {
            log::Unhandled("EveryUpdate.OnNext", std::current_exception());
        }
    }
    g.running = false;
    if (g.holes) {
        g.holes = false;
        // Out of the list before they go: dropping a step may remove or add others.
        std::vector<std::unique_ptr<PerFrame>> gone;
        std::erase_if(g.steps, [&gone](std::unique_ptr<PerFrame>& s) {
            if (!s->removed) return false;
            gone.push_back(std::move(s));
            return true;
        });
    }
}

void Reactive::Reset() {
    if (g_perFrame.running) {
        // From inside a step: everything goes when the phase is over.
        for (auto& s : g_perFrame.steps) s->removed = true;
        g_perFrame.holes = true;
        return;
    }
    auto dropped = std::move(g_perFrame.steps);
    g_perFrame = PerFrameState{};
}

}  // namespace plat
