#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace plat {

// A live subscription. Move-only; it is disposed when dropped, unless AddTo handed it to an
// owner, which then disposes it when the engine destroys the owner.
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription();

    void Dispose();
    bool IsDisposed() const;
    // Binds the subscription to the owner's lifetime; an absent owner disposes it at once.
    void AddTo(Ref<Object> owner);
    void AddTo(Object* owner) { AddTo(Ref<Object>(owner)); }

  private:
    struct State;
    std::shared_ptr<State> state_;
    bool owned_ = false;
};

// Subscriptions disposed together; adding after Dispose disposes at once.
class CompositeDisposable {
  public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Subscription subscription);
    // Disposes the current ones and stays usable.
    void Clear();
    void Dispose();
    bool IsDisposed() const { return disposed_; }
    int Count() const { return static_cast<int>(items_.size()); }

  private:
    std::vector<Subscription> items_;
    bool disposed_ = false;
};

}  // namespace plat
