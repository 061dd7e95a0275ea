/*
 * Builds push streams out of functions. An Observable holds a source, which it runs for each
 * subscriber with a Sink to push into, and which returns a Subscription that ends the work.
 * Operators wrap the source of the stream they are called on: Where, Select and Skip go through
 * Lift, which puts a new sink upstream that feeds the downstream one, while First builds its own
 * because it has to end early. Calls are plain and synchronous, without locking, so a handler runs
 * inside the call that emitted the value.
 */
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/base/Error.h"
#include "platform/log/Unhandled.h"
#include "platform/reactive/Subscription.h"

namespace plat {

// The value of streams that carry no value.
struct Unit {
    bool operator==(const Unit&) const = default;
};

namespace detail {

// One subscriber's end of a stream. Nothing reaches it after completion, failure or disposal.
template <class T>
struct Sink {
    std::function<void(const T&)> onNext;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onCompleted;
    // Set by the first error, completion or disposal and not cleared again, so whichever comes
    // first shuts out the others.
    bool stopped = false;

    // An exception thrown by onNext travels back to the caller that pushed the value; it does not
    // become an Error on this sink.
    void Next(const T& value) {
        if (!stopped && onNext) onNext(value);
    }
    // The sink is marked as stopped before the handler runs, so a handler that pushes into the
    // same sink again has no effect. Without an error handler the exception is logged as unhandled
    // rather than dropped.
    void Error(std::exception_ptr e) {
        if (stopped) return;
        stopped = true;
        if (onError)
            onError(std::move(e));
        else
            log::Unhandled("subscription", e);
    }
    void Completed() {
        if (stopped) return;
        stopped = true;
        if (onCompleted) onCompleted();
    }
};

template <class T>
using SinkPtr = std::shared_ptr<Sink<T>>;

}  // namespace detail

// A cold stream: each Subscribe runs its own source.
template <class T>
class Observable {
  public:
    using Source = std::function<Subscription(detail::SinkPtr<T>)>;

    // Copies and derived streams share the source through this pointer, so a derived stream stays
    // usable after the Observable it was built from is gone.
    explicit Observable(Source source) : source_(std::make_shared<Source>(std::move(source))) {}

    Subscription Subscribe(std::function<void(const T&)> onNext, std::function<void(std::exception_ptr)> onError = {},
                           std::function<void()> onCompleted = {}) const {
        auto sink = std::make_shared<detail::Sink<T>>();
        sink->onNext = std::move(onNext);
        sink->onError = std::move(onError);
        sink->onCompleted = std::move(onCompleted);
        return Attach(sink);
    }

    // Subscribes an existing sink (operators and subjects).
    Subscription Attach(const detail::SinkPtr<T>& sink) const {
        // The source may emit, or even complete, before it returns, so handlers can run before the
        // subscriber holds its Subscription.
        auto upstream = std::make_shared<Subscription>((*source_)(sink));
        return Subscription([sink, upstream] {
            // Stopping the sink first drops whatever the source emits while it is being disposed.
            sink->stopped = true;
            upstream->Dispose();
        });
    }

    Observable<T> Where(std::function<bool(const T&)> predicate) const {
        return Lift<T>([predicate](const detail::SinkPtr<T>& down) {
            return [down, predicate](const T& v) {
                bool pass = false;
                // The try covers the predicate alone: its exception fails the stream, while one
                // from a downstream handler passes on to the emitter.
                try {
                    pass = predicate(v);
                } catch (...) {
                    down->Error(std::current_exception());
                    return;
                }
                if (pass) down->Next(v);
            };
        });
    }

    template <class F>
    auto Select(F selector) const -> Observable<std::decay_t<std::invoke_result_t<F, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        return Lift<U>([selector](const detail::SinkPtr<U>& down) {
            return [down, selector](const T& v) {
                // The optional lets the selector run alone inside the try without requiring U to
                // have a default constructor.
                std::optional<U> out;
                try {
                    out.emplace(selector(v));
                } catch (...) {
                    down->Error(std::current_exception());
                    return;
                }
                down->Next(*out);
            };
        });
    }

    Observable<T> Skip(int count) const {
        return Lift<T>([count](const detail::SinkPtr<T>& down) {
            // The counter lives in the function that Lift builds per subscription, so each
            // subscriber skips its own values: with count 2, the values 7, 8, 9 give just 9. A
            // count of zero or less skips nothing.
            return [down, left = count](const T& v) mutable {
                if (left > 0) {
                    --left;
                    return;
                }
                down->Next(v);
            };
        });
    }

    // The first value, then completion; a stream that completes empty fails.
    Observable<T> First() const {
        auto source = source_;
        return Observable<T>([source](detail::SinkPtr<T> down) {
            // Created empty because the source may emit before its Subscription exists to be
            // stored. In that case the Dispose in onNext has nothing to release yet, and the check
            // after the assignment disposes the real one.
            auto upstream = std::make_shared<Subscription>();
            auto taken = std::make_shared<bool>(false);
            auto up = std::make_shared<detail::Sink<T>>();
            up->onNext = [down, upstream, taken](const T& v) {
                // The flag is set before the value goes down, so a value arriving during
                // down->Next is ignored, and a later completion is not mistaken for an empty
                // stream.
                if (*taken) return;
                *taken = true;
                down->Next(v);
                down->Completed();
                upstream->Dispose();
            };
            up->onError = [down](std::exception_ptr e) { down->Error(std::move(e)); };
            up->onCompleted = [down, taken] {
                if (!*taken)
                    down->Error(std::make_exception_ptr(InvalidOperationError("The sequence has no elements")));
            };
            *upstream = (*source)(up);
            if (*taken) upstream->Dispose();
            return Subscription([upstream] { upstream->Dispose(); });
        });
    }

  private:
    // A stream over this one whose values go through the function that makeNext builds per
    // subscription; failure and completion pass through.
    template <class U, class MakeNext>
    Observable<U> Lift(MakeNext makeNext) const {
        // Captures the source rather than this, because the lambda runs at subscription, when this
        // Observable may no longer exist.
        auto source = source_;
        return Observable<U>([source, makeNext](detail::SinkPtr<U> down) {
            auto up = std::make_shared<detail::Sink<T>>();
            up->onNext = makeNext(down);
            up->onError = [down](std::exception_ptr e) { down->Error(std::move(e)); };
            up->onCompleted = [down] { down->Completed(); };
            // Returning the upstream's own Subscription means that disposing the derived stream
            // disposes the source's work too.
            return (*source)(up);
        });
    }

    std::shared_ptr<Source> source_;
};

}  // namespace plat
