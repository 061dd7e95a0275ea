#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/async/WaitList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace plat {

enum class LoopType { Restart, Yoyo };

namespace detail {

// Seconds as the microseconds tween timelines count in; negative counts as 0.
int64_t TweenMicros(float seconds);

// One tween's timeline: delay, loops, callbacks and the waiters of `co_await`. Positions count
// microseconds from the moment the tween entered the tween phase, its delay included. Kinds say
// what a position shows (a property value, or the items of a sequence).
class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    using Callback = std::function<void()>;
    using ListenerId = uint64_t;

    explicit TweenCore(int64_t loopMicros)
        : loopMicros_(loopMicros),
          inverseLoop_(loopMicros > 0 && loopMicros < (int64_t{1} << 24) ? 1.0 / static_cast<double>(loopMicros) : 0),
          formula_(FormulaOf(kDefaultEase)) {}
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore();

    // Settings.
    void SetEase(Ease ease) {
        ease_ = ease;
        formula_ = FormulaOf(ease);
    }
    // 0 counts as 1; any negative count loops for ever (once, inside a sequence).
    void SetLoops(int loops, LoopType type);
    void SetDelay(int64_t micros) {
        delay_ = micros < 0 ? 0 : micros;
        steadyEnd_ = kNoWindow;
    }
    void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    void SetLink(Ref<GameObject> link);
    void SetOnStart(Callback fn) { SetCallback(&Extras::onStart, std::move(fn)); }
    void SetOnUpdate(Callback fn) {
        SetCallback(&Extras::onUpdate, std::move(fn));
        steadyEnd_ = kNoWindow;
    }
    void SetOnStepComplete(Callback fn) { SetCallback(&Extras::onStepComplete, std::move(fn)); }
    void SetOnComplete(Callback fn) { SetCallback(&Extras::onComplete, std::move(fn)); }
    ListenerId AddCompleteListener(Callback fn);
    void RemoveCompleteListener(ListenerId id);

    // Control.
    void Play() { playing_ = true; }
    void Pause() {
        playing_ = false;
        steadyEnd_ = kNoWindow;
    }
    void Kill(bool complete);
    void Complete();
    bool IsActive() const { return !killed_; }
    bool IsKilled() const { return killed_; }
    bool IsPlaying() const { return !killed_ && playing_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return nested_; }
    // Grows whenever a tween is killed or taken into a sequence: the runner's list needs no pass
    // while it stands still.
    static uint64_t LeftCount() { return s_left; }
    // One loop; a sequence's runs to the end of its last item.
    virtual int64_t LoopMicros() const { return loopMicros_; }
    // Delay and every loop; -1 for endless loops.
    int64_t FullMicros() const;
    int64_t ElapsedMicros(bool includeLoops) const;
    int64_t DelayMicros() const { return delay_; }
    // A completed tween resumes the awaiter at once; a killed one abandons it.
    void AddWaiter(WaitNode& node);

    // Driving: the tween phase ticks top-level tweens by this frame's deltas, sequences advance
    // their items.
    void Tick(int64_t gameDelta, int64_t realDelta) {
        const int64_t step = unscaled_ ? realDelta : gameDelta;
        if (step > 0 && position_ + step < steadyEnd_ && checkedAt_ == Object::DeathCount()) {
            // Most frames: inside the loop, the target found alive since no object died, no OnUpdate to run.
            position_ += step;
            ApplySteady(position_ - loopStart_);
            return;
        }
        TickSlowly(step);
    }
    // Moves forward to `position` of the whole timeline, firing what it crosses in order.
    void Advance(int64_t position);
    // Shows `position` without callbacks (a sequence going backwards or restarting).
    void ShowSilently(int64_t position);
    // Forgets its progress (not its start values) for another pass of the sequence it is in.
    void ResetTimeline();
    // Taken into a sequence: it never plays on its own again and starts when the sequence reaches it.
    void MarkNested(TweenCore& parent);
    // Whether `other` is this tween or a sequence this one lies in.
    bool IsWithin(const TweenCore& other) const;

  protected:
    // The object the tween writes to: a dead target kills the tween.
    void SetTarget(Ref<Object> target) {
        target_ = std::move(target);
        hasTarget_ = true;
    }
    // Reads the start values.
    virtual void Startup() {}
    // Shows local position `local` of loop `loop`.
    virtual void Apply(int loop, int64_t local, bool silent) = 0;
    // The same for a step inside the steady window: the target was just found alive and `local` lies
    // strictly inside the loop. Every kind says its own, so the step's call goes straight to it.
    virtual void ApplySteady(int64_t local) = 0;
    virtual void BeginLoop(int loop) { (void)loop; }
    virtual void OnKilled() {}
    virtual void OnTimelineReset() {}

    // Eased progress of a local position of a property tween's loop, mirrored on the way back of a
    // yoyo loop, exact at the ends.
    float Progress(int loop, int64_t local) const {
        if (IsBackward(loop)) local = loopMicros_ - local;
        if (local >= loopMicros_) return 1;
        if (local <= 0) return 0;
        return EasedInside(local);
    }
    // Progress of a step inside the steady window, where `local` lies strictly inside the loop and the loop
    // is short enough for the reciprocal (the window opens only then).
    float SteadyProgress(int64_t local) const {
        return EasedAt(
            static_cast<float>(static_cast<double>(windowBackward_ ? loopMicros_ - local : local) * inverseLoop_));
    }
    // A sequence: its loop is the span of its items, not a fixed length.
    void MarkItemTimeline() { fixedLoop_ = false; }
    bool IsBackward(int loop) const { return loopType_ == LoopType::Yoyo && loop % 2 == 1; }
    LoopType GetLoopType() const { return loopType_; }
    void Fire(const Callback& fn, const char* which);
    // The target and the link, when set, are alive.
    bool Alive() const {
        return (!hasLink_ || static_cast<bool>(extras_->link)) && (!hasTarget_ || static_cast<bool>(target_));
    }
    // A dead target or link kills the tween, before anything touches the dead object.
    bool KilledForDeadTarget();
    // The same, skipped while no object has died since the last check found them alive.
    bool KilledForDeadTargetSinceCheck() { return checkedAt_ != Object::DeathCount() && KilledForDeadTarget(); }
    // Killed or completed, maybe by a callback that just ran.
    bool Stopped() const { return killed_ || completed_; }

  private:
    // What most steps never look at, made when first needed.
    struct Extras {
        Callback onStart;
        Callback onUpdate;
        Callback onStepComplete;
        Callback onComplete;
        std::vector<std::pair<ListenerId, Callback>> listeners;
        ListenerId nextListener = 0;
        WaitList waiters;
        Ref<GameObject> link;
    };
    using Slot = Callback Extras::*;
    Extras& More() {
        if (!extras_) extras_ = std::make_unique<Extras>();
        return *extras_;
    }

    static constexpr int64_t kNoWindow = INT64_MIN;

    bool Begin();
    void TickSlowly(int64_t step);
    bool HasOnUpdate() const { return extras_ && static_cast<bool>(extras_->onUpdate); }
    // The eased value of a position strictly inside the loop, as Evaluate gives it, through the formula
    // kept with the ease. Below 2^24 µs the quotient lies too far from any float's rounding boundary for
    // the reciprocal's last-bit error to matter, so the product rounds to the very float the division does.
    float EasedInside(int64_t local) const {
        const double q = inverseLoop_ > 0 ? static_cast<double>(local) * inverseLoop_
                                          : static_cast<double>(local) / static_cast<double>(loopMicros_);
        return EasedAt(static_cast<float>(q));
    }
    float EasedAt(float t) const {
        if (t <= 0) return 0;
        if (t >= 1) return 1;
        return formula_(t);
    }
    // After a step that left the tween playing inside a loop of its own fixed length: the positions
    // up to the loop's end need nothing but a write, until something changes the timeline. A tween with an
    // OnUpdate or a loop too long for the reciprocal steps the full way.
    void OpenWindow() {
        if (fixedLoop_ && started_ && playing_ && !nested_ && !Stopped() && inverseLoop_ > 0 && !HasOnUpdate() &&
            position_ >= delay_) {
            loopStart_ = delay_ + loop_ * loopMicros_;
            steadyEnd_ = loopStart_ + loopMicros_;
            windowBackward_ = IsBackward(loop_);
            if (position_ < loopStart_ || position_ >= steadyEnd_) steadyEnd_ = kNoWindow;
        } else {
            steadyEnd_ = kNoWindow;
        }
    }
    void Run(int64_t active);
    bool EndLoop();
    void Finish();
    void MarkKilled();
    void SetCallback(Slot slot, Callback fn) {
        More().*slot = std::move(fn);
        ++callbackEpoch_;
    }
    bool Has(Slot slot) const { return extras_ && static_cast<bool>(extras_.get()->*slot); }
    // Runs one of this tween's own callbacks without copying it.
    void FireOwn(Slot slot, const char* which);

    int64_t loopMicros_;
    double inverseLoop_;  // 0 where dividing is needed to stay exact
    int64_t delay_ = 0;
    int64_t position_ = -1;  // -1: not even at 0 yet
    int loops_ = 1;
    int loop_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    EaseFunction formula_;
    bool hasLink_ = false;
    bool hasTarget_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool entered_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool nested_ = false;
    bool fixedLoop_ = true;
    bool windowBackward_ = false;    // the steady window lies on the way back of a yoyo loop
    uint64_t checkedAt_ = 0;         // the death count when the target was last found alive
    int64_t steadyEnd_ = kNoWindow;  // positions below it stay in the loop that starts at loopStart_
    int64_t loopStart_ = 0;
    uint64_t callbackEpoch_ = 0;
    static inline uint64_t s_left = 0;
    TweenCore* parent_ = nullptr;  // the sequence that owns this one
    std::unique_ptr<Extras> extras_;
    Ref<Object> target_;
    // A kind's own fields follow: a step reads from the start of the object to them.
};

}  // namespace detail
}  // namespace plat
