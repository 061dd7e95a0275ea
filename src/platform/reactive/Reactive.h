#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/reactive/Observable.h"
#include "platform/time/Time.h"

namespace plat {

// Ticks 0, 1, 2... Each subscription runs its own timer from the moment it subscribes. Ticks fall
// on that subscription's grid (start + k * period), at most one per frame: a frame spanning several
// periods gives one tick and skips the missed points. They run in the Timers phase.
Observable<int64_t> Interval(std::chrono::microseconds period, TimeBase base = TimeBase::Game);
// One tick (0) after due, then completion.
Observable<int64_t> Timer(std::chrono::microseconds due, TimeBase base = TimeBase::Game);
// The frame number, once per frame in the Update phase (after the components' Update).
Observable<int64_t> EveryUpdate();

// The per-frame stage of the Update phase that reactive streams and samplers use.
struct Reactive {
    using Id = uint64_t;
    // Runs step once per frame from the next Update phase on (or this one, if it has not begun).
    static Id AddPerFrame(std::function<void()> step);
    static void RemovePerFrame(Id id);
    static void RunUpdatePhase();
    static void Reset();
};

// The current value at subscription, then a sample once per frame (Update phase), emitted only
// when it differs from the last one emitted. Completes once the owner is destroyed.
template <class O, class F>
auto ObserveEveryValueChanged(Ref<O> owner, F selector) {
    using T = std::decay_t<decltype(selector(std::declval<O&>()))>;
    return Observable<T>([owner, selector](detail::SinkPtr<T> sink) {
        O* o = owner.Get();
        if (!o) {
            sink->Completed();
            return Subscription();
        }
        auto last = std::make_shared<T>(selector(*o));
        sink->Next(*last);
        auto id = std::make_shared<Reactive::Id>(0);
        *id = Reactive::AddPerFrame([owner, selector, sink, last, id] {
            O* alive = owner.Get();
            if (!alive) {
                Reactive::RemovePerFrame(*id);
                sink->Completed();
                return;
            }
            T now = selector(*alive);
            if (now == *last) return;
            *last = now;
            sink->Next(now);
        });
        return Subscription([id] { Reactive::RemovePerFrame(*id); });
    });
}

template <class O, class F>
auto ObserveEveryValueChanged(O* owner, F selector) {
    return ObserveEveryValueChanged(Ref<O>(owner), std::move(selector));
}

}  // namespace plat
