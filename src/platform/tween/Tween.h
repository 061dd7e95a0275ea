#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "platform/async/Frames.h"
#include "platform/async/WaitList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace plat {

namespace detail {

// `co_await tween`: resumes at the tween's completion with the handle; a killed tween never resumes
// it, and the waiting chain is reclaimed with its owner.
template <class Handle>
class TweenAwaiter final : public WaitNode {
  public:
    explicit TweenAwaiter(Handle handle) : handle_(std::move(handle)) {}

    bool await_ready() const noexcept { return !handle_.Core() || handle_.Core()->IsComplete(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_assert(std::derived_from<P, FramePromise>, "tweens are awaited from Task or Routine coroutines");
        frame_ = h;
        waiter_ = &h.promise();
        handle_.Core()->AddWaiter(*this);
    }
    Handle await_resume() const { return handle_; }

    void OnCompleted() override { frame_.resume(); }
    std::optional<OwnerRef> OnAbandoned() override { return Frames::Abandon(*waiter_); }

  private:
    Handle handle_;
    std::coroutine_handle<> frame_;
    FramePromise* waiter_ = nullptr;
};

// The calls every tween handle offers, returning the handle itself for chaining. On an empty
// handle they do nothing.
template <class Self>
class TweenApi {
  public:
    using ListenerId = TweenCore::ListenerId;

    explicit operator bool() const { return static_cast<bool>(core_); }
    const std::shared_ptr<TweenCore>& Core() const { return core_; }

    Self& SetEase(Ease ease) {
        return Do([&](TweenCore& c) { c.SetEase(ease); });
    }
    // −1 loops for ever.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Do([&](TweenCore& c) { c.SetLoops(loops, type); });
    }
    Self& SetDelay(float seconds) {
        return Do([&](TweenCore& c) { c.SetDelay(TweenMicros(seconds)); });
    }
    // True: real time, which runs on while the time scale is 0.
    Self& SetUpdate(bool unscaled) {
        return Do([&](TweenCore& c) { c.SetUnscaled(unscaled); });
    }
    Self& SetAutoKill(bool autoKill) {
        return Do([&](TweenCore& c) { c.SetAutoKill(autoKill); });
    }
    // The tween is killed when this object is destroyed.
    Self& SetLink(Ref<GameObject> link) {
        return Do([&](TweenCore& c) { c.SetLink(std::move(link)); });
    }
    Self& OnStart(std::function<void()> fn) {
        return Do([&](TweenCore& c) { c.SetOnStart(std::move(fn)); });
    }
    Self& OnUpdate(std::function<void()> fn) {
        return Do([&](TweenCore& c) { c.SetOnUpdate(std::move(fn)); });
    }
    Self& OnStepComplete(std::function<void()> fn) {
        return Do([&](TweenCore& c) { c.SetOnStepComplete(std::move(fn)); });
    }
    // Replaces the previous one; the listeners below are kept.
    Self& OnComplete(std::function<void()> fn) {
        return Do([&](TweenCore& c) { c.SetOnComplete(std::move(fn)); });
    }
    // Runs after OnComplete, in the order added.
    ListenerId AddCompleteListener(std::function<void()> fn) {
        return core_ ? core_->AddCompleteListener(std::move(fn)) : 0;
    }
    void RemoveCompleteListener(ListenerId id) {
        if (core_) core_->RemoveCompleteListener(id);
    }

    Self& Play() {
        return Do([](TweenCore& c) { c.Play(); });
    }
    Self& Pause() {
        return Do([](TweenCore& c) { c.Pause(); });
    }
    // Without complete: no callbacks, and awaiters never resume.
    void Kill(bool complete = false) {
        if (core_) core_->Kill(complete);
    }
    void Complete() {
        if (core_) core_->Complete();
    }
    bool IsActive() const { return core_ && core_->IsActive(); }
    bool IsPlaying() const { return core_ && core_->IsPlaying(); }
    bool IsComplete() const { return core_ && core_->IsComplete(); }
    // Lets a frame routine wait for the tween.
    bool IsDone() const { return IsComplete(); }
    // Seconds; infinity for endless loops.
    float Duration(bool includeLoops = true) const {
        if (!core_) return 0;
        if (!includeLoops) return Seconds(core_->LoopMicros());
        int64_t full = core_->FullMicros();
        return full < 0 ? std::numeric_limits<float>::infinity() : Seconds(full - core_->DelayMicros());
    }
    float Elapsed(bool includeLoops = true) const { return core_ ? Seconds(core_->ElapsedMicros(includeLoops)) : 0; }

    TweenAwaiter<Self> operator co_await() const { return TweenAwaiter<Self>(Me()); }

  protected:
    TweenApi() = default;
    explicit TweenApi(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<TweenCore> core_;

  private:
    template <class F>
    Self& Do(F&& f) {
        if (core_) f(*core_);
        return static_cast<Self&>(*this);
    }
    const Self& Me() const { return static_cast<const Self&>(*this); }
    static float Seconds(int64_t micros) { return static_cast<float>(static_cast<double>(micros) / 1e6); }
};

}  // namespace detail

// A tween: a shared handle. It plays on its own from the tween phase of the frame it was made in
// (or the next frame's, when made during or after that phase), reading its start value then, and
// completes in the first frame whose accumulated time reaches its duration.
class Tween : public detail::TweenApi<Tween> {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenApi(std::move(core)) {}
};

}  // namespace plat
