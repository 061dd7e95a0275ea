#include "platform/reactive/Reactive.h"

#include <algorithm>
#include <vector>

#include "platform/log/Unhandled.h"
#include "platform/time/Timers.h"

namespace plat {
namespace {

struct PerFrame {
    Reactive::Id id;
    std::function<void()> step;
};

struct PerFrameState {
    std::vector<PerFrame> steps;
    Reactive::Id nextId = 0;
    bool holes = false;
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
    g_perFrame.steps.push_back(PerFrame{++g_perFrame.nextId, std::move(step)});
    return g_perFrame.nextId;
}

void Reactive::RemovePerFrame(Id id) {
    for (auto& s : g_perFrame.steps)
        if (s.id == id && s.step) {
            s.step = nullptr;
            g_perFrame.holes = true;
        }
}

void Reactive::RunUpdatePhase() {
    size_t n = g_perFrame.steps.size();
    for (size_t i = 0; i < n; ++i) {
        auto step = g_perFrame.steps[i].step;
        if (!step) continue;
        try {
            step();
        } catch (...) {
            log::Unhandled("EveryUpdate.OnNext", std::current_exception());
        }
    }
    if (g_perFrame.holes) {
        auto& v = g_perFrame.steps;
        v.erase(std::remove_if(v.begin(), v.end(), [](auto& s) { return !s.step; }), v.end());
        g_perFrame.holes = false;
    }
}

void Reactive::Reset() {
    auto dropped = std::move(g_perFrame.steps);
    g_perFrame = PerFrameState{};
}

}  // namespace plat
