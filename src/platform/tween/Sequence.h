#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"

namespace plat {

namespace detail {

// A timeline of items: tweens, callbacks and intervals placed at positions. Moving forward it
// stops at every item's start and end on the way, so what a frame crosses happens in timeline
// order. Its own timeline is linear: an ease set on a sequence has no effect.
class SequenceCore final : public TweenCore {
  public:
    SequenceCore();

    // False (and a warning) for a tween that cannot join: empty, killed, already in a sequence,
    // or holding this one.
    bool Insert(int64_t at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(int64_t at, Callback fn);
    void InsertInterval(int64_t at, int64_t length);
    int64_t LoopMicros() const override;
    // Where the last item added starts: Join places the next one there.
    int64_t LastStart() const { return lastStart_; }

  protected:
    void Apply(int loop, int64_t local, bool silent) override;
    // A sequence's loop is the span of its items, so it never steps inside a steady window.
    void ApplySteady(int64_t local) override { (void)local; }
    void BeginLoop(int loop) override;
    void OnKilled() override;
    void OnTimelineReset() override;

  private:
    struct Item {
        int64_t at = 0;
        std::shared_ptr<TweenCore> tween;
        Callback callback;
        int64_t length = 0;
        bool done = false;
        int64_t End() const { return at + (tween ? tween->FullMicros() : length); }
    };
    void Add(Item item);
    void StepForward(int64_t to);
    void RunItemsAt(int64_t position);
    // Shows every started tween at `position`, last items first, without callbacks.
    void ShowItems(int64_t position);
    void ResetItems();

    // Sorted by start; equal starts keep the order added. Items are never removed.
    std::vector<std::unique_ptr<Item>> items_;
    int64_t local_ = 0;
    int64_t lastStart_ = 0;
};

}  // namespace detail

// A tween made of tweens. Append places after the current end, Join at the start of the last
// item added, Insert at a position. Items never play on their own; a nested tween reads its start
// values when the sequence reaches it.
class Sequence : public detail::TweenApi<Sequence> {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenApi(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    operator Tween() const { return Tween(core_); }  // NOLINT: a sequence nests like any tween

  private:
    detail::SequenceCore* Seq() const { return static_cast<detail::SequenceCore*>(core_.get()); }
};

}  // namespace plat
