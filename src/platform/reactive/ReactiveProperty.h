/*
 * Pairs a value with a Subject that announces its changes. Both sit in a shared Inner, which the
 * observables capture instead of the property, so they stay valid when the property is moved or
 * destroyed. SetValue drops equal values and passes the rest to SetValueAndForceNotify, which
 * stores the value before it notifies, so a handler that reads the property sees the new one. The
 * operators start from AsObservable and therefore begin with the current value too.
 */
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"

namespace plat {

// A value that notifies its subscribers synchronously, in subscription order, when it changes.
// Subscribing emits the current value at once, unless the property has had no value yet.
// Destroying the property completes its subscribers.
template <class T>
class ReactiveProperty {
  public:
    ReactiveProperty() : inner_(std::make_shared<Inner>()) {}
    explicit ReactiveProperty(T value) : inner_(std::make_shared<Inner>()) {
        inner_->value = std::move(value);
        inner_->hasValue = true;
    }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;
    ~ReactiveProperty() {
        // A moved-from property has a null inner_ and completes nobody; the subscribers now belong
        // to the property it was moved into.
        if (inner_) inner_->changed.OnCompleted();
    }

    // Before the first value this is a default-constructed T. The reference points at the stored
    // value, so a later set changes what it shows.
    const T& Value() const { return inner_->value; }
    void SetValue(T value) {
        // The hasValue test lets a first value through even if it equals the default: on an empty
        // property of int, SetValue(0) notifies, and a second SetValue(0) does not.
        if (inner_->hasValue && inner_->value == value) return;
        SetValueAndForceNotify(std::move(value));
    }
    void SetValueAndForceNotify(T value) {
        inner_->value = std::move(value);
        inner_->hasValue = true;
        // Sends a copy, so a handler that sets the property again does not alter the value the
        // remaining handlers receive.
        T current = inner_->value;
        inner_->changed.OnNext(current);
    }

    Observable<T> AsObservable() const {
        return Observable<T>([inner = inner_](detail::SinkPtr<T> sink) {
            // Registering before the current value is sent lets this sink also receive a change
            // that its own handler makes during that first call. After the property is destroyed,
            // Attach completes the sink and the Next below is ignored.
            auto subscription = inner->changed.AsObservable().Attach(sink);
            if (inner->hasValue) {
                T current = inner->value;
                sink->Next(current);
            }
            return subscription;
        });
    }
    operator Observable<T>() const { return AsObservable(); }  // NOLINT

    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                           std::function<void()> onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }
    Observable<T> Where(std::function<bool(const T&)> predicate) const { return AsObservable().Where(predicate); }
    template <class F>
    auto Select(F selector) const {
        return AsObservable().Select(std::move(selector));
    }
    // The value emitted at subscription counts, so Skip(1) on a property that has a value leaves
    // just the later changes.
    Observable<T> Skip(int count) const { return AsObservable().Skip(count); }
    Observable<T> First() const { return AsObservable().First(); }

  private:
    struct Inner {
        T value{};
        bool hasValue = false;
        Subject<T> changed;
    };
    std::shared_ptr<Inner> inner_;
};

}  // namespace plat
