/*
 * Drives one tween along its timeline and turns positions into shown values, callbacks and resumed
 * awaiters. A tick that misses the header's short path goes through TickSlowly to Advance, which
 * begins the tween once its delay has passed; Run then closes finished loops before showing the
 * remainder. Finish completes the waiters, while MarkKilled abandons those still waiting. A
 * callback may kill or complete the tween, so Stopped is asked again before the timeline moves on.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log/Unhandled.h"

namespace plat::detail {

int64_t TweenMicros(float seconds) {
    // Written as a negation so that NaN also gives 0; 0.25 s gives 250000.
    if (!(seconds > 0)) return 0;
    return std::llround(static_cast<double>(seconds) * 1e6);
}

TweenCore::~TweenCore() {
    if (extras_) extras_->waiters.AbandonAll();
}

void TweenCore::SetLoops(int loops, LoopType type) {
    steadyEnd_ = kNoWindow;
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    // An endless item would report -1 as its full length, putting its end in the sequence before
    // its start.
    if (nested_ && loops_ < 0) loops_ = 1;
    loopType_ = type;
}

void TweenCore::SetLink(Ref<GameObject> link) {
    More().link = std::move(link);
    hasLink_ = true;
}

TweenCore::ListenerId TweenCore::AddCompleteListener(Callback fn) {
    auto& x = More();
    x.listeners.emplace_back(++x.nextListener, std::move(fn));
    return x.nextListener;
}

void TweenCore::RemoveCompleteListener(ListenerId id) {
    if (extras_) std::erase_if(extras_->listeners, [id](const auto& l) { return l.first == id; });
}

int64_t TweenCore::FullMicros() const {
    if (loops_ < 0) return -1;
    // A delay of 500000 and three loops of 1000000 give 3500000.
    return delay_ + LoopMicros() * loops_;
}

int64_t TweenCore::ElapsedMicros(bool includeLoops) const {
    int64_t active = std::max<int64_t>(0, position_ - delay_);
    return includeLoops ? active : active - LoopMicros() * loop_;
}

void TweenCore::AddWaiter(WaitNode& node) {
    // A tween that completed and was then auto-killed carries both flags and must not abandon the
    // node.
    if (killed_ && !completed_) {
        node.OnAbandoned();
        return;
    }
    More().waiters.Push(node);
}

void TweenCore::MarkNested(TweenCore& parent) {
    nested_ = true;
    steadyEnd_ = kNoWindow;
    // Makes the runner's next pass drop this tween from its lists.
    ++s_left;
    parent_ = &parent;
    if (loops_ < 0) loops_ = 1;
    entered_ = true;
    // The start values are read again when the sequence reaches the item, not kept from earlier
    // play.
    started_ = false;
    ResetTimeline();
}

bool TweenCore::IsWithin(const TweenCore& other) const {
    for (const TweenCore* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void TweenCore::TickSlowly(int64_t step) {
    if (killed_ || nested_ || KilledForDeadTargetSinceCheck()) return;
    if (!playing_ || completed_) return;
    if (!entered_) {
        // The frame it entered: it starts, and time counts from the next frame.
        entered_ = true;
        // Position goes from -1 to 0 and the step is ignored, so a long first frame skips nothing.
        Advance(0);
        return;
    }
    Advance(position_ + step);
    OpenWindow();
}

void TweenCore::Advance(int64_t position) {
    if (Stopped() || KilledForDeadTargetSinceCheck()) return;
    if (loops_ >= 0) position = std::min(position, FullMicros());
    // Time only moves forward here; going back is left to ShowSilently and ResetTimeline.
    if (position <= position_) return;
    position_ = position;
    if (position_ < delay_) return;
    if (!started_ && !Begin()) return;
    Run(position_ - delay_);
}

bool TweenCore::KilledForDeadTarget() {
    if (Alive()) {
        checkedAt_ = Object::DeathCount();
        return false;
    }
    Kill(false);
    return true;
}

bool TweenCore::Begin() {
    // Checks in full, whatever the death count says, before Startup runs.
    if (KilledForDeadTarget()) return false;
    Startup();
    // Set before OnStart, so a callback that calls Complete does not begin the tween twice.
    started_ = true;
    FireOwn(&Extras::onStart, "OnStart");
    return !Stopped();
}

void TweenCore::Run(int64_t active) {
    const int64_t loop = LoopMicros();
    // With loops of 1000000 and active at 2300000, loops 0 and 1 end here and loop 2 is then shown
    // at 300000. A position exactly on the boundary ends the loop.
    while (loop == 0 || active >= (loop_ + 1) * loop) {
        if (!EndLoop()) return;
        // An empty endless loop passes once per frame.
        if (loop == 0) return;
    }
    Apply(loop_, active - loop_ * loop, false);
    if (!Stopped()) FireOwn(&Extras::onUpdate, "OnUpdate");
}

bool TweenCore::EndLoop() {
    // Shows the exact end first, so callbacks see the final value even when the frame overshot it.
    Apply(loop_, LoopMicros(), false);
    if (Stopped()) return false;
    FireOwn(&Extras::onUpdate, "OnUpdate");
    if (Stopped()) return false;
    FireOwn(&Extras::onStepComplete, "OnStepComplete");
    if (Stopped()) return false;
    ++loop_;
    if (loops_ >= 0 && loop_ >= loops_) {
        Finish();
        return false;
    }
    BeginLoop(loop_);
    return !Stopped();
}

void TweenCore::Finish() {
    // A callback may drop the last outside handle; this keeps the tween alive until the end.
    auto keep = shared_from_this();
    completed_ = true;
    steadyEnd_ = kNoWindow;
    FireOwn(&Extras::onComplete, "OnComplete");
    if (extras_) {
        // Over a snapshot, so a listener may remove itself or another; removed ones do not run.
        auto& listeners = extras_->listeners;
        auto snapshot = listeners;
        for (auto& [id, fn] : snapshot) {
            bool present =
                std::any_of(listeners.begin(), listeners.end(), [id](const auto& l) { return l.first == id; });
            if (present) Fire(fn, "OnComplete");
        }
        extras_->waiters.CompleteAll();
    }
    // A nested tween stays unkilled so that its sequence can reset and replay it.
    if (!nested_ && autoKill_) MarkKilled();
}

void TweenCore::Complete() {
    if (killed_ || completed_) return;
    auto keep = shared_from_this();
    entered_ = true;
    if (loops_ >= 0) {
        // Goes the normal way, so the remaining loops still fire their callbacks.
        Advance(FullMicros());
        return;
    }
    // Endless: it completes at the end of the loop it is in.
    position_ = std::max(position_, delay_);
    if (!started_ && !Begin()) return;
    Apply(loop_, LoopMicros(), false);
    if (Stopped()) return;
    FireOwn(&Extras::onStepComplete, "OnStepComplete");
    if (!Stopped()) Finish();
}

void TweenCore::Kill(bool complete) {
    if (killed_) return;
    auto keep = shared_from_this();
    if (complete) Complete();
    // Still needed after Complete, which leaves a tween without auto-kill alive.
    MarkKilled();
}

void TweenCore::MarkKilled() {
    if (killed_) return;
    // Set before OnKilled, so a kill that comes back here returns at once.
    killed_ = true;
    steadyEnd_ = kNoWindow;
    ++s_left;
    OnKilled();
    if (extras_) extras_->waiters.AbandonAll();
}

void TweenCore::ShowSilently(int64_t position) {
    // Before it has started, a tween has no start values to show.
    if (!started_ || killed_) return;
    const int64_t loop = LoopMicros();
    int64_t active = std::max<int64_t>(0, position - delay_);
    int64_t index = 0;
    if (loop > 0) {
        // Two loops of 1000000 at active 2000000 give index 2, cut to 1, so the end of the last
        // loop shows rather than the start of a third. position_ and loop_ stay untouched.
        index = active / loop;
        if (loops_ >= 0) index = std::min<int64_t>(index, loops_ - 1);
    }
    Apply(static_cast<int>(index), std::min(active - index * loop, loop), true);
}

void TweenCore::ResetTimeline() {
    // Below 0, so that a later Advance to 0 still counts as a move.
    position_ = -1;
    loop_ = 0;
    completed_ = false;
    steadyEnd_ = kNoWindow;
    OnTimelineReset();
}

void TweenCore::FireOwn(Slot slot, const char* which) {
    if (!Has(slot)) return;
    Callback& fn = extras_.get()->*slot;
    // Moved out while it runs; it goes back unless the callback replaced one.
    uint64_t epoch = callbackEpoch_;
    Callback run = std::move(fn);
    // While the slot is empty, a nested step finds no callback and cannot run this one again.
    fn = nullptr;
    try {
        run();
    } catch (...) {
        log::Unhandled(std::string("Tween.") + which, std::current_exception());
    }
    if (callbackEpoch_ == epoch) extras_.get()->*slot = std::move(run);
}

void TweenCore::Fire(const Callback& fn, const char* which) {
    if (!fn) return;
    // A copy: the callback may replace itself while it runs.
    auto run = fn;
    try {
        run();
    } catch (...) {
        log::Unhandled(std::string("Tween.") + which, std::current_exception());
    }
}

}  // namespace plat::detail
