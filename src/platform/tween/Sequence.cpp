/*
 * Plays tweens, callbacks and intervals on one shared timeline. The Sequence methods turn seconds
 * into positions and hand the items to SequenceCore, which keeps them sorted by start. Playing
 * forward goes from Apply through StepForward to RunItemsAt, stopping at each item boundary;
 * silent or backward moves only show the tweens at a position. local_ is the position reached, and
 * each item's done flag keeps it from running again until ResetItems.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace plat {
namespace detail {

// The length passed is 0 because LoopMicros works it out from the items.
SequenceCore::SequenceCore() : TweenCore(0) {
    SetEase(Ease::Linear);
    MarkItemTimeline();
}

bool SequenceCore::Insert(int64_t at, const std::shared_ptr<TweenCore>& tween) {
    const char* refusal = nullptr;
    // The null test comes first because the others read the tween. A refused tween leaves the
    // timeline unchanged.
    if (!tween)
        refusal = "an empty tween";
    else if (tween->IsKilled())
        refusal = "a killed tween";
    else if (tween->IsNested())
        refusal = "a tween that is already in a sequence";
    else if (IsWithin(*tween))
        refusal = "a sequence that holds this one";
    if (refusal) {
        log::Warning(std::string("Sequence: cannot add ") + refusal);
        return false;
    }
    tween->MarkNested(*this);
    Add(Item{at, tween, {}, 0});
    return true;
}

void SequenceCore::InsertCallback(int64_t at, Callback fn) {
    Add(Item{at, nullptr, std::move(fn), 0});
}

void SequenceCore::InsertInterval(int64_t at, int64_t length) {
    Add(Item{at, nullptr, {}, length});
}

void SequenceCore::Add(Item item) {
    lastStart_ = item.at;
    // upper_bound places an item after those with the same start, so ties run in the order they
    // were added. RunItemsAt relies on this sorting to stop early.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](int64_t at, const std::unique_ptr<Item>& i) { return at < i->at; });
    items_.insert(pos, std::make_unique<Item>(std::move(item)));
}

int64_t SequenceCore::LoopMicros() const {
    int64_t end = 0;
    for (auto& i : items_) end = std::max(end, i->End());
    return end;
}

void SequenceCore::Apply(int loop, int64_t local, bool silent) {
    bool backward = IsBackward(loop);
    // In a backward loop of 3 s, 1 s elapsed shows position 2 s.
    int64_t target = backward ? LoopMicros() - local : local;
    if (silent || backward) {
        ShowItems(target);
        local_ = target;
        return;
    }
    StepForward(target);
}

// Visits every start and end passed on the way, so a long frame keeps events in order. Going from
// 0 to 1000000 with a tween ending at 800000 and a callback at 500000, the stops are 500000,
// 800000 and 1000000, and the callback fires before the tween ends.
void SequenceCore::StepForward(int64_t to) {
    std::vector<int64_t> stops;
    for (auto& i : items_)
        for (int64_t x : {i->at, i->End()})
            if (x > local_ && x < to) stops.push_back(x);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // Added even when it equals local_, so items starting exactly there still run.
    stops.push_back(to);
    for (int64_t x : stops) {
        local_ = std::max(local_, x);
        RunItemsAt(x);
        if (Stopped()) return;
    }
}

void SequenceCore::RunItemsAt(int64_t position) {
    // A snapshot: a callback may add items, which join from the next stop.
    std::vector<Item*> snapshot;
    // Raw pointers stay valid while callbacks add items, since each item is allocated on its own
    // and only the list's storage moves.
    snapshot.reserve(items_.size());
    for (auto& i : items_) snapshot.push_back(i.get());
    for (Item* i : snapshot) {
        if (i->at > position) break;
        if (i->done) continue;
        if (i->tween) {
            i->tween->Advance(position - i->at);
            // A tween killed on its own counts as finished, so it does not hold the sequence up.
            i->done = i->tween->IsComplete() || i->tween->IsKilled();
        } else if (i->callback) {
            // Set before the call, so stepping again from inside the callback cannot fire it
            // twice.
            i->done = true;
            Fire(i->callback, "Callback");
        } else {
            i->done = position >= i->End();
        }
        if (Stopped()) return;
    }
}

void SequenceCore::ShowItems(int64_t position) {
    // Goes from last to first, so the earliest item is shown last. Items not yet started are shown
    // at their own 0.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if ((*it)->tween) (*it)->tween->ShowSilently(std::max<int64_t>(0, position - (*it)->at));
}

void SequenceCore::BeginLoop(int loop) {
    if (GetLoopType() == LoopType::Restart) {
        ShowItems(0);
        ResetItems();
    } else if (!IsBackward(loop)) {
        // A forward loop clears the done flags so callbacks can fire again; a backward one only
        // shows positions and needs no reset.
        ResetItems();
    }
}

void SequenceCore::ResetItems() {
    local_ = 0;
    for (auto& i : items_) {
        i->done = false;
        if (i->tween) i->tween->ResetTimeline();
    }
}

// The items stay in the list, because the kill may come from a callback while RunItemsAt is still
// walking its snapshot.
void SequenceCore::OnKilled() {
    for (auto& i : items_)
        if (i->tween) i->tween->Kill(false);
}

void SequenceCore::OnTimelineReset() {
    ResetItems();
}

}  // namespace detail

Sequence& Sequence::Append(const Tween& tween) {
    // LoopMicros is the latest end so far, not the end of the last item added: after tweens of 2 s
    // and 1 s that both start at 0, the next begins at 2 s. An empty handle is ignored.
    if (Seq()) Seq()->Insert(Seq()->LoopMicros(), tween.Core());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Starts with the most recently added item, which may also be an interval or a callback.
    if (Seq()) Seq()->Insert(Seq()->LastStart(), tween.Core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (Seq()) Seq()->Insert(detail::TweenMicros(atSeconds), tween.Core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Seq()) Seq()->InsertInterval(Seq()->LoopMicros(), detail::TweenMicros(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Seq()) Seq()->InsertCallback(Seq()->LoopMicros(), std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (Seq()) Seq()->InsertCallback(detail::TweenMicros(atSeconds), std::move(fn));
    return *this;
}

}  // namespace plat
