#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/async/Frames.h"
#include "platform/base/Error.h"
#include "platform/core/TypeName.h"

namespace plat {

class Object;

namespace detail {
// Out of line and cold, so that `->` stays small enough to inline at every use.
[[noreturn]] [[gnu::cold]] void ThrowDestroyedRef(const std::type_info& type);
}  // namespace detail

// A weak handle to an engine object: how game code holds objects. It reads as absent once the
// object is destroyed (marked) or gone, and -> on an absent handle throws NullReferenceError.
// It tracks the object's owner through the object's own weak handle, so a handle made from `this`
// costs one count, not a lock.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: `Ref<T> r = nullptr` reads as in the game code
    Ref(const std::shared_ptr<T>& p) : weak_(p), raw_(p.get()) {}  // NOLINT
    // From an object the engine owns (`Ref<Popup>(this)`); empty otherwise.
    explicit Ref(T* p) {
        if (!p) return;
        weak_ = p->weak_from_this();
        if (weak_.expired())
            weak_.reset();
        else
            raw_ = p;
    }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : weak_(other.weak_), raw_(other.raw_) {}  // NOLINT

    explicit operator bool() const { return Get() != nullptr; }
    T* Get() const {
        if (!raw_ || weak_.expired() || raw_->IsDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const {
        if (T* p = Get()) [[likely]]
            return p;
        detail::ThrowDestroyedRef(typeid(T));
    }
    T& operator*() const { return *operator->(); }

    // Both absent, or the same object.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        T* a = Get();
        U* b = other.Get();
        if (!a || !b) return !a && !b;
        return static_cast<const void*>(a) == static_cast<const void*>(b);
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    // The object even when destroyed, while its memory lives (engine and diagnostics only).
    std::shared_ptr<T> Lock() const {
        if (!raw_) return nullptr;
        auto owner = weak_.lock();
        return owner ? std::shared_ptr<T>(std::move(owner), raw_) : nullptr;
    }

  private:
    template <class U>
    friend class Ref;
    template <class D, class B>
    friend Ref<D> RefCast(const Ref<B>& r);
    std::weak_ptr<FrameOwner> weak_;
    T* raw_ = nullptr;
};

// Downcast; empty when the object is not a D.
template <class D, class B>
Ref<D> RefCast(const Ref<B>& r) {
    auto sp = r.Lock();
    auto d = std::dynamic_pointer_cast<D>(sp);
    return d ? Ref<D>(d) : Ref<D>();
}

}  // namespace plat
