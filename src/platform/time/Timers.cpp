#include "platform/time/Timers.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/log/Unhandled.h"

namespace plat {
namespace {

struct Entry {
    int64_t due;
    TimerId id;
    int64_t createdFrame;
    std::function<bool()> fn;  // true when done; polls answer false to run again next frame
};

struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
        return a.due != b.due ? a.due > b.due : a.id > b.id;
    }
};

class Queue {
public:
    void Add(Entry e) { incoming_.push_back(std::move(e)); }

    void Run(int64_t now, int64_t frame, bool framePolls, std::unordered_set<TimerId>& live) {
        Admit(frame);
        while (!heap_.empty() && heap_.front().due <= now) {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            Entry e = std::move(heap_.back());
            heap_.pop_back();
            if (!live.count(e.id)) continue;
            bool done = true;
            try {
                done = e.fn();
            } catch (...) {
                log::Unhandled("Timers", std::current_exception());
            }
            if (done || !live.count(e.id)) {
                live.erase(e.id);
                continue;
            }
            e.due = framePolls ? frame + 1 : now;
            e.createdFrame = frame;
            incoming_.push_back(std::move(e));
        }
    }

    void TakeAll(std::vector<Entry>& out) {
        for (auto& e : heap_) out.push_back(std::move(e));
        for (auto& e : incoming_) out.push_back(std::move(e));
        heap_.clear();
        incoming_.clear();
    }

private:
    // Entries registered in earlier frames join the heap; this frame's wait for the next.
    void Admit(int64_t frame) {
        auto keep = std::stable_partition(incoming_.begin(), incoming_.end(),
                                          [frame](const Entry& e) { return e.createdFrame >= frame; });
        for (auto it = keep; it != incoming_.end(); ++it) {
            heap_.push_back(std::move(*it));
            std::push_heap(heap_.begin(), heap_.end(), Later{});
        }
        incoming_.erase(keep, incoming_.end());
    }

    std::vector<Entry> heap_;
    std::vector<Entry> incoming_;
};

struct TimerState {
    Queue game, real, frames;
    std::unordered_set<TimerId> live;
    TimerId nextId = 0;
};

TimerState g_timers;

TimerId Add(Queue& q, int64_t due, std::function<bool()> fn) {
    TimerId id = ++g_timers.nextId;
    g_timers.live.insert(id);
    q.Add(Entry{due, id, Time::FrameCount(), std::move(fn)});
    return id;
}

std::function<bool()> Once(std::function<void()> fn) {
    return [fn = std::move(fn)] {
        fn();
        return true;
    };
}

}  // namespace

TimerId Timers::At(TimeBase base, int64_t dueMicros, std::function<void()> fn) {
    return Add(base == TimeBase::Game ? g_timers.game : g_timers.real, dueMicros, Once(std::move(fn)));
}

TimerId Timers::AtFrame(int64_t frame, std::function<void()> fn) {
    return Add(g_timers.frames, frame, Once(std::move(fn)));
}

TimerId Timers::Poll(std::function<bool()> poll) { return Add(g_timers.frames, Time::FrameCount() + 1, std::move(poll)); }

bool Timers::Cancel(TimerId id) { return g_timers.live.erase(id) > 0; }

size_t Timers::Pending() { return g_timers.live.size(); }

void Timers::RunPhase() {
    int64_t frame = Time::FrameCount();
    g_timers.game.Run(Time::GameMicros(), frame, false, g_timers.live);
    g_timers.real.Run(Time::RealMicros(), frame, false, g_timers.live);
    g_timers.frames.Run(frame, frame, true, g_timers.live);
}

void Timers::Clear() {
    // Dropping an entry can release waits that register new entries; repeat until quiet.
    for (int round = 0; round < 8; ++round) {
        std::vector<Entry> dropped;
        g_timers.game.TakeAll(dropped);
        g_timers.real.TakeAll(dropped);
        g_timers.frames.TakeAll(dropped);
        g_timers.live.clear();
        if (dropped.empty()) break;
        dropped.clear();
    }
}

}  // namespace plat
