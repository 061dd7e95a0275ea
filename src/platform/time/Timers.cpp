#include "platform/time/Timers.h"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/log/Unhandled.h"

namespace plat {
namespace {

// A one-shot callback, a poll (true when done) or a target.
using Call = std::variant<std::monostate, std::function<void()>, std::function<bool()>, TimerTarget>;

// Entries live in reused slots; an id carries its slot and the slot's generation, so a cancelled
// entry is dropped at once and its queue node is skipped when it comes up.
struct Slot {
    Call call;
    uint32_t generation = 1;
    uint8_t queue = 0;
    bool used = false;
    bool running = false;
    bool cancelled = false;
    bool queued = false;  // its node is in the near list or the far heap (not waiting to be admitted)
};

struct Node {
    int64_t due;
    uint64_t order;  // registration order, kept by a poll across its passes
    uint32_t slot;
    uint32_t generation;
};

struct Later {
    bool operator()(const Node& a, const Node& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
};

struct Arrival {
    Node node;
    int64_t createdFrame;
};

struct TimerState;
TimerState& S();

struct Earlier {
    bool operator()(const Node& a, const Node& b) const { return a.due != b.due ? a.due < b.due : a.order < b.order; }
};

// Entries due within the horizon wait in a sorted near list, which mostly grows at its end (waits
// of one length arrive in due order); the long waits sit in a far heap whose top alone is looked
// at each frame, so their number costs the frame nothing.
class Queue {
  public:
    // The horizon follows the frame step: about two frames ahead, so the near list holds little
    // beyond the waits of the next frames and a new wait mostly lands at its end.
    void SetStep(int64_t step) { horizon_ = std::max<int64_t>(2 * step, 1); }
    // True when the entry went straight into the lists: it is due after `now`, so it cannot run in
    // this frame whatever the phase. The others wait to be admitted next frame.
    bool Add(Node node, int64_t createdFrame, int64_t now) {
        if (node.due > now) {
            Insert(node, now);
            return true;
        }
        if (!incoming_.empty() && createdFrame < incoming_.back().createdFrame) ordered_ = false;
        incoming_.push_back(Arrival{node, createdFrame});
        return false;
    }
    void Run(int64_t now, int64_t frame, bool framePolls);
    void NoteCancelled(bool queued) {
        if (queued) ++stale_;
    }
    void Reset() {
        near_.clear();
        far_.clear();
        arrived_.clear();
        arrivedSorted_ = true;
        incoming_.clear();
        head_ = 0;
        stale_ = 0;
        ordered_ = true;
    }

  private:
    void Admit(int64_t now, int64_t frame);
    // Inlined into its callers, so a new node is stored once, straight from registers.
    [[gnu::always_inline]] inline void Insert(const Node& node, int64_t now);
    void DropStale();

    int64_t horizon_ = 1;
    std::vector<Node> near_;  // sorted; [0, head_) has run
    size_t head_ = 0;
    std::vector<Node> far_;      // a heap, earliest on top
    std::vector<Node> arrived_;  // put in straight since the last admission, mostly in order
    bool arrivedSorted_ = true;
    std::vector<Node> batch_;  // admitted and moved from the far heap at an admission
    std::vector<Node> merged_;
    std::vector<Arrival> incoming_;
    size_t stale_ = 0;
    bool ordered_ = true;  // arrivals in frame order, so the admitted ones are a prefix
};

struct TimerState {
    Queue queues[3];  // game, real, frames
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t live = 0;
    uint64_t nextOrder = 0;
};

TimerState& S() {
    static TimerState state;
    return state;
}

inline bool Current(const Node& n) {
    const auto& slots = S().slots;
    return n.slot < slots.size() && slots[n.slot].generation == n.generation && slots[n.slot].used &&
           !slots[n.slot].cancelled;
}

void Release(uint32_t index) {
    auto& s = S();
    Slot& slot = s.slots[index];
    slot.used = slot.running = slot.cancelled = slot.queued = false;
    ++slot.generation;
    s.free.push_back(index);
    --s.live;
}

// Runs when the call goes without having run: a target's drop.
void Dropped(Call& call) {
    if (auto* t = std::get_if<TimerTarget>(&call); t && t->drop) {
        try {
            t->drop(t->object.get());
        } catch (...) {
            log::Unhandled("Timers", std::current_exception());
        }
    }
}

// True when the entry is done.
bool Invoke(Call& call) {
    switch (call.index()) {
        case 1:
            std::get<1>(call)();
            return true;
        case 2:
            return std::get<2>(call)();
        case 3: {
            auto& t = std::get<3>(call);
            t.run(t.object.get());
            return true;
        }
        default:
            return true;
    }
}

// During a run too: the entry sorts after every one still due in it.
inline void Queue::Insert(const Node& node, int64_t now) {
    if (node.due - now > horizon_) {
        far_.push_back(node);
        std::push_heap(far_.begin(), far_.end(), Later{});
    } else {
        // Joins the near list at the next admission; waits of one length arrive in due order.
        if (!arrived_.empty() && Earlier{}(node, arrived_.back())) arrivedSorted_ = false;
        arrived_.push_back(node);
    }
}

// Sorts `v` unless known sorted, then merges it into `into` (sorted), through `scratch`.
void MergeInto(std::vector<Node>& into, std::vector<Node>& v, bool sorted, std::vector<Node>& scratch) {
    if (v.empty()) return;
    if (!sorted) std::sort(v.begin(), v.end(), Earlier{});
    if (into.empty() || !Earlier{}(v.front(), into.back())) {
        into.insert(into.end(), v.begin(), v.end());
    } else {
        scratch.clear();
        std::merge(into.begin(), into.end(), v.begin(), v.end(), std::back_inserter(scratch), Earlier{});
        into.swap(scratch);
    }
    v.clear();
}

void Queue::Admit(int64_t now, int64_t frame) {
    near_.erase(near_.begin(), near_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
    if (stale_ > 64 && stale_ * 2 > near_.size() + far_.size() + arrived_.size()) DropStale();
    if (!ordered_) {
        std::stable_partition(incoming_.begin(), incoming_.end(),
                              [frame](const Arrival& a) { return a.createdFrame < frame; });
        ordered_ = true;
    }
    // Entries registered in earlier frames join; this frame's wait for the next.
    size_t n = 0;
    while (n < incoming_.size() && incoming_[n].createdFrame < frame) ++n;
    auto& slots = S().slots;
    for (size_t i = 0; i < n; ++i) {
        const Node& node = incoming_[i].node;
        if (!Current(node)) continue;
        slots[node.slot].queued = true;
        if (node.due - now <= horizon_) {
            batch_.push_back(node);
        } else {
            far_.push_back(node);
            std::push_heap(far_.begin(), far_.end(), Later{});
        }
    }
    incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(n));
    while (!far_.empty() && far_.front().due - now <= horizon_) {
        std::pop_heap(far_.begin(), far_.end(), Later{});
        batch_.push_back(far_.back());
        far_.pop_back();
    }
    MergeInto(near_, arrived_, arrivedSorted_, merged_);
    arrivedSorted_ = true;
    MergeInto(near_, batch_, false, merged_);
}

// Cancelled entries wait until due; when they are the majority, one pass drops them.
void Queue::DropStale() {
    std::erase_if(near_, [](const Node& n) { return !Current(n); });
    std::erase_if(arrived_, [](const Node& n) { return !Current(n); });
    std::erase_if(far_, [](const Node& n) { return !Current(n); });
    std::make_heap(far_.begin(), far_.end(), Later{});
    stale_ = 0;
}

void Queue::Run(int64_t now, int64_t frame, bool framePolls) {
    Admit(now, frame);
    auto& s = S();
    while (head_ < near_.size() && near_[head_].due <= now) {
        Node node = near_[head_++];
        if (!Current(node)) {
            if (stale_ > 0) --stale_;
            continue;
        }
        // A target (a wait) is done once run: its slot goes first, and the target runs from a local.
        if (auto* t = std::get_if<TimerTarget>(&s.slots[node.slot].call)) {
            TimerTarget target = std::move(*t);
            Release(node.slot);
            try {
                target.run(target.object.get());
            } catch (...) {
                log::Unhandled("Timers", std::current_exception());
            }
            continue;
        }
        // The call runs from a local: it may add entries (moving the slots) or cancel its own.
        Call call = std::move(s.slots[node.slot].call);
        s.slots[node.slot].running = true;
        s.slots[node.slot].queued = false;
        bool done = true;
        try {
            done = Invoke(call);
        } catch (...) {
            log::Unhandled("Timers", std::current_exception());
        }
        if (node.slot >= s.slots.size() || s.slots[node.slot].generation != node.generation) continue;  // cleared
        Slot& slot = s.slots[node.slot];
        if (done || slot.cancelled) {
            Release(node.slot);
            continue;
        }
        slot.running = false;
        slot.call = std::move(call);
        node.due = framePolls ? frame + 1 : now;
        slot.queued = Add(node, frame, now);
    }
}

template <class F>
TimerId Add(int queue, int64_t due, F&& fn) {
    auto& s = S();
    uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        index = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    Slot& slot = s.slots[index];
    slot.call.template emplace<std::decay_t<F>>(std::forward<F>(fn));
    slot.queue = static_cast<uint8_t>(queue);
    slot.used = true;
    ++s.live;
    const int64_t now = queue == 0 ? Time::GameMicros() : queue == 1 ? Time::RealMicros() : Time::FrameCount();
    const TimerId id = (TimerId{slot.generation} << 32) | index;
    slot.queued = s.queues[queue].Add(Node{due, ++s.nextOrder, index, slot.generation}, Time::FrameCount(), now);
    return id;
}

int QueueOf(TimeBase base) {
    return base == TimeBase::Game ? 0 : 1;
}

}  // namespace

TimerId Timers::At(TimeBase base, int64_t dueMicros, std::function<void()> fn) {
    return Add(QueueOf(base), dueMicros, std::move(fn));
}

TimerId Timers::At(TimeBase base, int64_t dueMicros, TimerTarget target) {
    return Add(QueueOf(base), dueMicros, std::move(target));
}

TimerId Timers::AtFrame(int64_t frame, std::function<void()> fn) {
    return Add(2, frame, std::move(fn));
}

TimerId Timers::AtFrame(int64_t frame, TimerTarget target) {
    return Add(2, frame, std::move(target));
}

TimerId Timers::Poll(std::function<bool()> poll) {
    return Add(2, Time::FrameCount() + 1, std::move(poll));
}

bool Timers::Cancel(TimerId id) {
    auto& s = S();
    auto index = static_cast<uint32_t>(id & 0xFFFF'FFFFu);
    auto generation = static_cast<uint32_t>(id >> 32);
    if (index >= s.slots.size()) return false;
    Slot& slot = s.slots[index];
    if (!slot.used || slot.cancelled || slot.generation != generation) return false;
    if (slot.running) {
        // Released when its run returns.
        slot.cancelled = true;
        return true;
    }
    Call call = std::move(slot.call);
    s.queues[slot.queue].NoteCancelled(slot.queued);
    Release(index);
    // Last: dropping the call may add or cancel entries.
    Dropped(call);
    return true;
}

size_t Timers::Pending() {
    return S().live;
}

void Timers::RunPhase() {
    auto& s = S();
    int64_t frame = Time::FrameCount();
    s.queues[0].SetStep(Time::DeltaGameMicros());
    s.queues[1].SetStep(Time::DeltaRealMicros());
    s.queues[2].SetStep(1);
    s.queues[0].Run(Time::GameMicros(), frame, false);
    s.queues[1].Run(Time::RealMicros(), frame, false);
    s.queues[2].Run(frame, frame, true);
}

void Timers::Clear() {
    auto& s = S();
    // Dropping an entry can release waits that register new entries; repeat until quiet.
    for (int round = 0; round < 8; ++round) {
        std::vector<Call> dropped;
        s.free.clear();
        for (uint32_t i = 0; i < s.slots.size(); ++i) {
            Slot& slot = s.slots[i];
            if (slot.used) dropped.push_back(std::move(slot.call));
            slot.call = std::monostate{};
            // New generations: an id from before never matches a later entry.
            if (slot.used) ++slot.generation;
            slot.used = slot.running = slot.cancelled = slot.queued = false;
            s.free.push_back(i);
        }
        for (auto& q : s.queues) q.Reset();
        s.live = 0;
        if (dropped.empty()) break;
        for (auto& call : dropped) Dropped(call);
        dropped.clear();
    }
}

}  // namespace plat
